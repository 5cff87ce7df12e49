// Machine 1's reel presentation: the shared machine layer, reels, symbol items and payline view under their
// names in its namespace.
#pragma once

#include "slots/common/GameLine.h"
#include "slots/common/PaylineGeometry.h"
#include "slots/common/SlotItem.h"
#include "slots/common/SlotMachine.h"
#include "slots/common/SlotReel.h"
#include "slots/slots1/SlotView.h"

namespace vornhalt::slots1 {

using LinePoint = slots::LinePoint;
using SlotItem = slots::SlotItem<ViewTraits>;
using SlotReel = slots::SlotReel<ViewTraits>;
using GameLine = slots::GameLine<ViewTraits>;
using SlotMachine = slots::SlotMachine<ViewTraits>;

}  // namespace vornhalt::slots1

namespace vornhalt::slots {
extern template class SlotItem<slots1::ViewTraits>;
extern template class SlotReel<slots1::ViewTraits>;
extern template class GameLine<slots1::ViewTraits>;
extern template class SlotMachine<slots1::ViewTraits>;
}  // namespace vornhalt::slots
