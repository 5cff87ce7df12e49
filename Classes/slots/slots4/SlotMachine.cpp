#include "slots/slots4/SlotMachine.h"

namespace vornhalt::slots {
template class SlotItem<slots4::ViewTraits>;
template class SlotReel<slots4::ViewTraits>;
template class GameLine<slots4::ViewTraits>;
template class SlotMachine<slots4::ViewTraits>;
}  // namespace vornhalt::slots
