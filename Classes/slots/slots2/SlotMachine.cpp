#include "slots/slots2/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots2::ViewTraits>;
template class SlotReel<slots2::ViewTraits>;
template class GameLine<slots2::ViewTraits>;
template class SlotMachine<slots2::ViewTraits>;
}  // namespace vornhalt::slots
