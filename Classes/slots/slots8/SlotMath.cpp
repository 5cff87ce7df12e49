#include "slots/slots8/SlotMath.h"

#include "slots/common/SlotLogicImpl.h"

namespace vornhalt::slots {
template class Combination<slots8::Traits>;
template class WindowCombination<slots8::Traits>;
template class SlotLogic<slots8::Traits>;
}  // namespace vornhalt::slots
