#include "slots/slots5/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots5::Traits>;
template class WindowCombination<slots5::Traits>;
template class SlotLogic<slots5::Traits>;
}  // namespace vornhalt::slots
