// Machine 4's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots4/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots4 {

struct ViewTraits : slots::LaterMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv4.plist";
    static constexpr const char* background = "qv/gfx/img_qv4_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{483.0f, 360.0f};
    static constexpr std::array<slots::SymbolFrame, 12> frameNames = {{
        {1, "qv4-1.png"},
        {2, "qv4-2.png"},
        {3, "qv4-3.png"},
        {4, "qv4-4.png"},
        {5, "qv4-5.png"},
        {6, "qv4-6.png"},
        {7, "qv4-7.png"},
        {8, "qv4-8.png"},
        {9, "qv4-exp.png"},
        {10, "qv4-wild.png"},
        {11, "qv4-scatter.png"},
        {12, "qv4-bonus.png"},
    }};
    static constexpr std::array<slots::AnchorFix, 3> anchorFixes = {{
        {7, {0.48f, 0.25f}},
        {8, {0.5f, 0.35f}},
        {3, {0.46f, 0.5f}},
    }};
};

}  // namespace vornhalt::slots4

SLOT_MACHINE_VIEW(slots4);
