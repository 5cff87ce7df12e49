#include "slots/slots2/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots2::Traits>;
template class WindowCombination<slots2::Traits>;
template class SlotLogic<slots2::Traits>;
}  // namespace vornhalt::slots
