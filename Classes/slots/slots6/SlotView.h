// Machine 6's reel presentation: its pictures, symbol roles and switches, and its lookup tables.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ViewTables.h"
#include "slots/slots6/SlotMath.h"

#include <array>
#include <map>
#include <string>

namespace vornhalt::slots6 {

struct ViewTraits : slots::LaterMachineRules {
    using Math = Traits;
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
    static constexpr std::array<slots::AnchorFix, 0> anchorFixes = {};
    static constexpr int expId = kExperience;
    static constexpr int bonusId = kBonus;
    static constexpr int scatterId = kScatter;
    static constexpr int puzzleId = slots::kNoSymbol;
    static constexpr int puzzleWildPieceId = kPuzzleWildPiece;
    static constexpr int puzzleMiddlePieceId = kPuzzleMiddlePiece;
};
static_assert(slots::MachineView<ViewTraits>);

inline std::map<int, std::string>& symbolFrames = slots::ViewTables<ViewTraits>::symbolFrames;
inline std::map<int, engine::Vec2>& cellPositions = slots::ViewTables<ViewTraits>::cellPositions;
inline std::map<int, engine::Color3B>& lineColors = slots::ViewTables<ViewTraits>::lineColors;

}  // namespace vornhalt::slots6
