// Machine 6's reel presentation: its pictures and the switches it sets apart, and the shared machine layer,
// reels, symbol items and payline view under their names in its namespace.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewNames.h"
#include "slots/slots6/SlotMath.h"

#include "engine/geometry.h"

#include <array>

namespace vornhalt::slots6 {

struct ViewTraits : slots::LaterMachineRules<Traits> {
    static constexpr const char* symbolSheet = "qv/gfx/qv6.plist";
    static constexpr const char* background = "qv/gfx/img_qv6_slots_bg.png";
    static constexpr engine::Vec2 backgroundPosition{483.0f, 360.0f};
    static constexpr std::array<slots::SymbolFrame, 14> frameNames = {{
        {1, "qv6-1.png"},
        {2, "qv6-2.png"},
        {3, "qv6-3.png"},
        {4, "qv6-4.png"},
        {5, "qv6-5.png"},
        {6, "qv6-6.png"},
        {7, "qv6-7.png"},
        {8, "qv6-8.png"},
        {9, "qv6-9.png"},
        {10, "qv6-10.png"},
        {11, "qv6-exp.png"},
        {12, "qv6-wild.png"},
        {13, "qv6-scatter.png"},
        {14, "qv6-bonus.png"},
    }};
};

}  // namespace vornhalt::slots6

SLOT_MACHINE_VIEW(slots6);
