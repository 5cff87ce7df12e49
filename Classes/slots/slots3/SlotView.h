// Machine 3's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots3/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots3 {

struct ViewTraits : slots::LaterMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv3.plist";
    static constexpr const char* background = "qv/gfx/img_qv3_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{483.0f, 360.0f};
    static constexpr std::array<slots::SymbolFrame, 13> frameNames = {{
        {1, "qv3-1.png"},
        {2, "qv3-2.png"},
        {3, "qv3-3.png"},
        {4, "qv3-4.png"},
        {5, "qv3-5.png"},
        {6, "qv3-6.png"},
        {7, "qv3-7.png"},
        {8, "qv3-8.png"},
        {9, "qv3-exp.png"},
        {10, "qv3-wild.png"},
        {11, "qv3-scatter.png"},
        {12, "qv3-bonus.png"},
        {13, "qv3-puzzle.png"},
    }};
    // Machine 3's reels are those of machines 1 and 2.
    static constexpr bool raisesFilledTopItem = false;
};

}  // namespace vornhalt::slots3

SLOT_MACHINE_VIEW(slots3);
