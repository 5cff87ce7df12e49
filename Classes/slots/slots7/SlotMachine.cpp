#include "slots/slots7/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots7::ViewTraits>;
template class SlotReel<slots7::ViewTraits>;
template class GameLine<slots7::ViewTraits>;
template class SlotMachine<slots7::ViewTraits>;
}  // namespace vornhalt::slots
