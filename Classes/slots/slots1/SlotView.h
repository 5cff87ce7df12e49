// Machine 1's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots1/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots1 {

struct ViewTraits : slots::FireMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv1.plist";
    static constexpr const char* background = "qv/gfx/img_qv1_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{487.5f, 353.0f};
    static constexpr std::array<slots::SymbolFrame, 13> frameNames = {{
        {1, "qv1-1.png"},
        {2, "qv1-2.png"},
        {3, "qv1-3.png"},
        {4, "qv1-4.png"},
        {5, "qv1-5.png"},
        {6, "qv1-6.png"},
        {7, "qv1-7.png"},
        {8, "qv1-8.png"},
        {9, "qv1-fst.png"},
        {10, "qv1-exp.png"},
        {11, "qv1-wild.png"},
        {12, "qv1-scatter.png"},
        {13, "qv1-egg.png"},
    }};
    static constexpr std::array<slots::AnchorFix, 2> anchorFixes = {{
        {3, {0.4f, 0.5f}},
        {4, {0.4f, 0.5f}},
    }};
    static constexpr const char* fireOverlayFrame = "qv1-fire.png";
};

}  // namespace vornhalt::slots1

SLOT_MACHINE_VIEW(slots1);
