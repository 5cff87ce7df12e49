#include "slots/slots6/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots6::ViewTraits>;
template class SlotReel<slots6::ViewTraits>;
template class GameLine<slots6::ViewTraits>;
template class SlotMachine<slots6::ViewTraits>;
}  // namespace vornhalt::slots
