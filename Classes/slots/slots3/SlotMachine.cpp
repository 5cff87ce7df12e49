#include "slots/slots3/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots3::ViewTraits>;
template class SlotReel<slots3::ViewTraits>;
template class GameLine<slots3::ViewTraits>;
template class SlotMachine<slots3::ViewTraits>;
}  // namespace vornhalt::slots
