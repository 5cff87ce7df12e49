// What a machine tells the shared reel presentation about itself: its pictures, symbol roles and switches.
#pragma once

#include "slots/common/MachineTraits.h"

#include "engine/geometry.h"

#include <array>
#include <concepts>
#include <cstddef>

namespace vornhalt::slots {

// The sprite-frame name of one symbol id.
struct SymbolFrame {
    int id;
    const char* frame;
};

// An item of this id is anchored here instead of at its centre (applied after the double-height anchor).
struct AnchorFix {
    int id;
    engine::Vec2 anchor;
};

// What every machine shares unless its view traits say otherwise, and the ids of the symbol roles its math
// names.
template <MachineTraits M>
struct MachineRules {
    using Math = M;
    static constexpr int expId = M::roles.experience;
    static constexpr int bonusId = M::roles.bonus;
    static constexpr int scatterId = M::roles.scatter;
    static constexpr int puzzleId = M::roles.puzzle;
    static constexpr int fireId = M::roles.fire;
    static constexpr int puzzleWildPieceId = M::roles.puzzleWildPiece;
    static constexpr int puzzleMiddlePieceId = M::roles.puzzleMiddlePiece;
    // Items other than double-height ones keep the centre anchor unless the machine names its own.
    static constexpr std::array<AnchorFix, 0> anchorFixes = {};
    static constexpr bool reportsBonusCells = true;
    static constexpr float bonusTime = 1.5f;
    static constexpr engine::Vec2 winCircleScale{1.0f, 0.8f};
    static constexpr const char* stopSound = "qv/sfx/stop1";
    static constexpr float paylineRadius = 4.0f;
};

// Where machines 1 and 2 differ from machines 3 to 8. A machine's view traits derive from one of the two,
// given the machine's math, and name their own exceptions.
template <MachineTraits M>
struct FireMachineRules : MachineRules<M> {
    // Mode 3 turns the window into fire under reel overlays; a fire-spin trigger is reported.
    static constexpr bool hasFireSpin = true;
    static constexpr bool reportsChest = true;
    // The scatter and bonus times are added only when the spin pays nothing.
    static constexpr bool featureTimeOnlyWithoutWin = true;
    // The strip's item above the window, made by the first fill, stays in the plain drawing order even
    // when it is double height.
    static constexpr bool raisesFilledTopItem = false;
};

template <MachineTraits M>
struct LaterMachineRules : MachineRules<M> {
    static constexpr bool hasFireSpin = false;
    static constexpr bool reportsChest = false;
    static constexpr bool featureTimeOnlyWithoutWin = false;
    static constexpr bool raisesFilledTopItem = true;
};

template <class V>
concept MachineView = MachineTraits<typename V::Math> && requires {
    { V::symbolSheet } -> std::convertible_to<const char*>;
    { V::background } -> std::convertible_to<const char*>;
    { V::backgroundPosition } -> std::convertible_to<engine::Vec2>;
    { V::frameNames.size() } -> std::convertible_to<std::size_t>;
    { V::anchorFixes.size() } -> std::convertible_to<std::size_t>;
    { V::expId } -> std::convertible_to<int>;
    { V::bonusId } -> std::convertible_to<int>;
    { V::scatterId } -> std::convertible_to<int>;
    { V::puzzleId } -> std::convertible_to<int>;
    { V::hasFireSpin } -> std::convertible_to<bool>;
    { V::reportsChest } -> std::convertible_to<bool>;
    { V::featureTimeOnlyWithoutWin } -> std::convertible_to<bool>;
    { V::raisesFilledTopItem } -> std::convertible_to<bool>;
    { V::reportsBonusCells } -> std::convertible_to<bool>;
    { V::bonusTime } -> std::convertible_to<float>;
    { V::winCircleScale } -> std::convertible_to<engine::Vec2>;
    { V::stopSound } -> std::convertible_to<const char*>;
    { V::paylineRadius } -> std::convertible_to<float>;
};

}  // namespace vornhalt::slots
