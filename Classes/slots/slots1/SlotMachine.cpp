#include "slots/slots1/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots1::ViewTraits>;
template class SlotReel<slots1::ViewTraits>;
template class GameLine<slots1::ViewTraits>;
template class SlotMachine<slots1::ViewTraits>;
}  // namespace vornhalt::slots
