// Machine 3's reel presentation: its pictures, symbol roles and switches, and its lookup tables.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewTables.h"
#include "slots/slots3/SlotMath.h"

#include <array>
#include <map>
#include <string>

namespace vornhalt::slots3 {

struct ViewTraits : slots::LaterMachineRules {
    using Math = Traits;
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
    static constexpr std::array<slots::AnchorFix, 0> anchorFixes = {};
    static constexpr int expId = kExperience;
    static constexpr int bonusId = kBonus;
    static constexpr int scatterId = kScatter;
    static constexpr int puzzleId = kPuzzle;
    // Machine 3's reels are those of machines 1 and 2.
    static constexpr bool raisesFilledTopItem = false;
};
static_assert(slots::MachineView<ViewTraits>);

inline std::map<int, std::string>& symbolFrames = slots::ViewTables<ViewTraits>::symbolFrames;
inline std::map<int, engine::Vec2>& cellPositions = slots::ViewTables<ViewTraits>::cellPositions;
inline std::map<int, engine::Color3B>& lineColors = slots::ViewTables<ViewTraits>::lineColors;

}  // namespace vornhalt::slots3
