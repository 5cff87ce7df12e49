#include "slots/slots8/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots8::ViewTraits>;
template class SlotReel<slots8::ViewTraits>;
template class GameLine<slots8::ViewTraits>;
template class SlotMachine<slots8::ViewTraits>;
}  // namespace vornhalt::slots
