#include "slots/slots3/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots3::Traits>;
template class WindowCombination<slots3::Traits>;
template class SlotLogic<slots3::Traits>;
}  // namespace vornhalt::slots
