// The symbol ids and tables that machines 5 and 6 share: puzzle-wild and puzzle-middle pieces, collected
// as tokens that later evaluations spend.
#pragma once

#include "slots/common/MachineMath.h"

#include <array>

namespace vornhalt::slots::puzzle_piece_machines {

enum SymbolMark : int {
    kBlank = 0,
    kPuzzleWildPiece = 9,
    kPuzzleMiddlePiece = 10,
    kExperience = 11,
    kWild = 12,
    kScatter = 13,
    kBonus = 14,
};

struct Math : LaterMachineMath<SymbolRoles{.wild = kWild,
                                           .scatter = kScatter,
                                           .bonus = kBonus,
                                           .experience = kExperience,
                                           .puzzleWildPiece = kPuzzleWildPiece,
                                           .puzzleMiddlePiece = kPuzzleMiddlePiece}> {
    static constexpr std::array<FeatureCall, 5> featureCalls = {{
        {kExperience, "1, 2", 2, 7},
        {kPuzzleWildPiece, "1", 1, 5},
        {kPuzzleMiddlePiece, "1", 1, 5},
        {kScatter, "3, 4, 5", 3, 1},
        {kBonus, "3, 4, 5", 3, 1},
    }};
    // Each evaluation spends one puzzle-wild token (reel 0 turns wild) and one puzzle-middle token (reel 2
    // turns into the machine's puzzleMiddleFillId) while the player holds them.
    static constexpr bool spendsPuzzleTokens = true;
};

}  // namespace vornhalt::slots::puzzle_piece_machines
