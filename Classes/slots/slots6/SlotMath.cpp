#include "slots/slots6/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots6::Traits>;
template class WindowCombination<slots6::Traits>;
template class SlotLogic<slots6::Traits>;
}  // namespace vornhalt::slots
