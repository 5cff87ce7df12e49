// Machine 5's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots5/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots5 {

struct ViewTraits : slots::LaterMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv5.plist";
    static constexpr const char* background = "qv/gfx/img_qv5_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{487.5f, 353.0f};
    static constexpr std::array<slots::SymbolFrame, 14> frameNames = {{
        {1, "qv5-1.png"},
        {2, "qv5-2.png"},
        {3, "qv5-3.png"},
        {4, "qv5-4.png"},
        {5, "qv5-5.png"},
        {6, "qv5-6.png"},
        {7, "qv5-7.png"},
        {8, "qv5-8.png"},
        {9, "qv5-9.png"},
        {10, "qv5-10.png"},
        {11, "qv5-exp.png"},
        {12, "qv5-wild.png"},
        {13, "qv5-scatter.png"},
        {14, "qv5-bonus.png"},
    }};
};

}  // namespace vornhalt::slots5

SLOT_MACHINE_VIEW(slots5);
