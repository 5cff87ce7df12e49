// Machine 7's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots7/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots7 {

struct ViewTraits : slots::LaterMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv7.plist";
    static constexpr const char* background = "qv/gfx/img_qv7_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{483.0f, 360.0f};
    static constexpr std::array<slots::SymbolFrame, 12> frameNames = {{
        {1, "qv7-1.png"},
        {2, "qv7-2.png"},
        {3, "qv7-3.png"},
        {4, "qv7-4.png"},
        {5, "qv7-5.png"},
        {6, "qv7-6.png"},
        {7, "qv7-7.png"},
        {8, "qv7-8.png"},
        {9, "qv7-exp.png"},
        {10, "qv7-wild.png"},
        {11, "qv7-scatter.png"},
        {12, "qv7-bonus.png"},
    }};
    static constexpr std::array<slots::AnchorFix, 4> anchorFixes = {{
        {9, {0.5f, 0.4f}},
        {1, {0.42f, 0.5f}},
        {3, {0.55f, 0.5f}},
        {5, {0.5f, 0.4f}},
    }};
    static constexpr float paylineRadius = 2.0f;
};

}  // namespace vornhalt::slots7

SLOT_MACHINE_VIEW(slots7);
