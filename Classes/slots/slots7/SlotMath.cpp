#include "slots/slots7/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots7::Traits>;
template class WindowCombination<slots7::Traits>;
template class SlotLogic<slots7::Traits>;
}  // namespace vornhalt::slots
