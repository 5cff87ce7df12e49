#include "slots/slots5/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots5::ViewTraits>;
template class SlotReel<slots5::ViewTraits>;
template class GameLine<slots5::ViewTraits>;
template class SlotMachine<slots5::ViewTraits>;
}  // namespace vornhalt::slots
