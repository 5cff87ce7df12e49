// Machine 5's reel presentation: the shared machine layer, reels, symbol items and payline view under their
// names in its namespace.
#pragma once

#include "slots/common/GameLine.h"
#include "slots/common/PaylineGeometry.h"
#include "slots/common/SlotItem.h"
#include "slots/common/SlotMachine.h"
#include "slots/common/SlotReel.h"
#include "slots/slots5/SlotView.h"

namespace vornhalt::slots5 {

using LinePoint = slots::LinePoint;
using SlotItem = slots::SlotItem<ViewTraits>;
using SlotReel = slots::SlotReel<ViewTraits>;
using GameLine = slots::GameLine<ViewTraits>;
using SlotMachine = slots::SlotMachine<ViewTraits>;

}  // namespace vornhalt::slots5

namespace vornhalt::slots {
extern template class SlotItem<slots5::ViewTraits>;
extern template class SlotReel<slots5::ViewTraits>;
extern template class GameLine<slots5::ViewTraits>;
extern template class SlotMachine<slots5::ViewTraits>;
}  // namespace vornhalt::slots
