// Machine 7's reel presentation: the shared machine layer, reels, symbol items and payline view under their
// names in its namespace.
#pragma once

#include "slots/common/GameLine.h"
#include "slots/common/PaylineGeometry.h"
#include "slots/common/SlotItem.h"
#include "slots/common/SlotMachine.h"
#include "slots/common/SlotReel.h"
#include "slots/slots7/SlotView.h"

namespace vornhalt::slots7 {

using LinePoint = slots::LinePoint;
using SlotItem = slots::SlotItem<ViewTraits>;
using SlotReel = slots::SlotReel<ViewTraits>;
using GameLine = slots::GameLine<ViewTraits>;
using SlotMachine = slots::SlotMachine<ViewTraits>;

}  // namespace vornhalt::slots7

namespace vornhalt::slots {
extern template class SlotItem<slots7::ViewTraits>;
extern template class SlotReel<slots7::ViewTraits>;
extern template class GameLine<slots7::ViewTraits>;
extern template class SlotMachine<slots7::ViewTraits>;
}  // namespace vornhalt::slots
