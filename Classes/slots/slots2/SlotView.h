// Machine 2's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots2/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots2 {

struct ViewTraits : slots::FireMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv2.plist";
    static constexpr const char* background = "qv/gfx/img_qv2_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{481.0f, 353.0f};
    static constexpr std::array<slots::SymbolFrame, 13> frameNames = {{
        {1, "qv2-1.png"},
        {2, "qv2-2.png"},
        {3, "qv2-3.png"},
        {4, "qv2-4.png"},
        {5, "qv2-5.png"},
        {6, "qv2-6.png"},
        {7, "qv2-7.png"},
        {8, "qv2-8.png"},
        {9, "qv2-fst.png"},
        {10, "qv2-exp.png"},
        {11, "qv2-wild.png"},
        {12, "qv2-scatter.png"},
        {13, "qv2-bonus.png"},
    }};
    static constexpr std::array<slots::AnchorFix, 1> anchorFixes = {{
        {11, {0.52f, 0.5f}},
    }};
    static constexpr const char* fireOverlayFrame = "qv2-fire.png";
    // The bonus game of machine 2 takes no cells and needs no time of its own.
    static constexpr bool reportsBonusCells = false;
    static constexpr float bonusTime = 0.0f;
    static constexpr engine::Vec2 winCircleScale{0.8f, 0.8f};
    static constexpr const char* stopSound = "qv/sfx/stop2";
};

}  // namespace vornhalt::slots2

SLOT_MACHINE_VIEW(slots2);
