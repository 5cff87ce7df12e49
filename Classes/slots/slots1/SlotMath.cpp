#include "slots/slots1/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots1::Traits>;
template class WindowCombination<slots1::Traits>;
template class SlotLogic<slots1::Traits>;
}  // namespace vornhalt::slots
