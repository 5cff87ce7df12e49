// Machine 8's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots8/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots8 {

struct ViewTraits : slots::LaterMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv8.plist";
    static constexpr const char* background = "qv/gfx/img_qv8_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{483.0f, 360.0f};
    static constexpr std::array<slots::SymbolFrame, 12> frameNames = {{
        {1, "qv8-1.png"},
        {2, "qv8-2.png"},
        {3, "qv8-3.png"},
        {4, "qv8-4.png"},
        {5, "qv8-5.png"},
        {6, "qv8-6.png"},
        {7, "qv8-7.png"},
        {8, "qv8-8.png"},
        {9, "qv8-exp.png"},
        {10, "qv8-wild.png"},
        {11, "qv8-scatter.png"},
        {12, "qv8-bonus.png"},
    }};
    static constexpr std::array<slots::AnchorFix, 2> anchorFixes = {{
        {9, {0.5f, 0.4f}},
        {6, {0.48f, 0.42f}},
    }};
    static constexpr float paylineRadius = 2.0f;
};

}  // namespace vornhalt::slots8

SLOT_MACHINE_VIEW(slots8);
