// The points of the 960 x 640 layout to which the machine scenes fly collected symbols, one definition each.
#pragma once

#include "engine/geometry.h"

// Machine 3's puzzle pieces.
inline constexpr engine::Vec2 kPuzzleTarget{65.5f, 326.0f};
// The experience symbols, passed with every onGetXP.
inline constexpr engine::Vec2 kXpTarget{308.5f, 590.5f};
// The puzzle-wild and puzzle-middle pieces of machines 5 and 6.
inline constexpr engine::Vec2 kReplacerWildTarget{65.5f, 404.5f};
inline constexpr engine::Vec2 kReplacerMiddleTarget{65.5f, 260.5f};
