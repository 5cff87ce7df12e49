// Machine 8's reel presentation: its pictures, symbol roles and switches, and its lookup tables.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewTables.h"
#include "slots/slots8/SlotMath.h"

#include <array>
#include <map>
#include <string>

namespace vornhalt::slots8 {

struct ViewTraits : slots::LaterMachineRules {
    using Math = Traits;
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
    static constexpr int expId = kExperience;
    static constexpr int bonusId = kBonus;
    static constexpr int scatterId = kScatter;
    static constexpr int puzzleId = slots::kNoSymbol;
    static constexpr float paylineRadius = 2.0f;
};
static_assert(slots::MachineView<ViewTraits>);

inline std::map<int, std::string>& symbolFrames = slots::ViewTables<ViewTraits>::symbolFrames;
inline std::map<int, engine::Vec2>& cellPositions = slots::ViewTables<ViewTraits>::cellPositions;
inline std::map<int, engine::Color3B>& lineColors = slots::ViewTables<ViewTraits>::lineColors;

}  // namespace vornhalt::slots8
