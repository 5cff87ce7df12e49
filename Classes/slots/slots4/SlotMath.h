// Machine 4's slot math: its symbol ids, tables and switches, and the shared math's names in its namespace.
#pragma once

#include "slots/SlotCell.h"
#include "slots/common/SlotLogic.h"

#include <array>

namespace vornhalt::slots4 {

using SymbolType = slots::SymbolType;
using enum slots::SymbolType;

enum SymbolMark : int {
    kBlank = 0,
    kExperience = 9,
    kWild = 10,
    kScatter = 11,
    kBonus = 12,
};

struct Traits {
    static constexpr int machine = 4;
    static constexpr int threehold = 30;
    static constexpr int wildId = kWild;
    static constexpr std::array<int, 3> doubleHeightIds = {2, 7, kWild};
    static constexpr bool exposesDoubleNodeQueries = true;
    static constexpr std::array<slots::SingleCopy, 2> singleCopies = {{{1, 2}, {2, 4}}};
    static constexpr std::array<slots::PaytableCall, 9> paytable = {{
        {1, NORMAL, "2,3,4,5", "5,10,20,50", 4},
        {2, NORMAL, "3,4,5", "5, 100, 400", 3},
        {3, NORMAL, "3,4,5", "15, 30, 200", 3},
        {4, NORMAL, "3,4,5", "30, 100, 500", 3},
        {5, NORMAL, "3,4,5", "20, 50, 100", 3},
        {6, NORMAL, "3,4,5", "15, 30, 100", 3},
        {7, NORMAL, "3,4,5", "30, 50, 200", 3},
        {8, NORMAL, "3,4,5", "10, 50, 100", 3},
        {kWild, WILD, "5", "500", 1},
    }};
    static constexpr std::array<slots::FeatureCall, 3> featureCalls = {{
        {kExperience, "1, 2", 2, 7},
        {kScatter, "3, 4, 5", 3, 1},
        {kBonus, "3, 4, 5", 3, 1},
    }};
    static constexpr std::array<slots::FeatureRoute, 3> featureRoutes = {{
        {kScatter, slots::FeatureCounter::Scatter},
        {kBonus, slots::FeatureCounter::Bonus},
        {kExperience, slots::FeatureCounter::Exp},
    }};
    static constexpr slots::FeatureTest featureTest = slots::FeatureTest::CountEqual;
    static constexpr bool readsScriptedWindow = true;
    static constexpr int fireTriggerId = slots::kNoSymbol;
    static constexpr bool spendsPuzzleTokens = false;
    static constexpr int puzzleMiddleFillId = slots::kNoSymbol;
};

using LineData = slots::LineData;
using _window = slots::_window;
using Symbol = slots::Symbol<Traits>;
using SymbolReel = slots::SymbolReel<Traits>;
using Combination = slots::Combination<Traits>;
using WindowCombination = slots::WindowCombination<Traits>;
using Outcome = slots::Outcome<Traits>;
using SpinResult = slots::SpinResult<Traits>;
using Reel = slots::Reel<Traits>;
using SlotLogic = slots::SlotLogic<Traits>;

}  // namespace vornhalt::slots4

namespace vornhalt::slots {
extern template class Combination<slots4::Traits>;
extern template class WindowCombination<slots4::Traits>;
extern template class SlotLogic<slots4::Traits>;
}  // namespace vornhalt::slots
