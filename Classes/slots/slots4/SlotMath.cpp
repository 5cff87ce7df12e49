#include "slots/slots4/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots4::Traits>;
template class WindowCombination<slots4::Traits>;
template class SlotLogic<slots4::Traits>;
}  // namespace vornhalt::slots
