// What a machine tells the shared slot math about itself: its symbol roles, tables and feature switches.
#pragma once

#include "slots/common/SlotRecords.h"

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace vornhalt::slots {

// Marks a role that a machine does not have (for example the fire-spin trigger of machines 3 to 8).
inline constexpr int kNoSymbol = -1;

// Which symbol id plays each role on a machine; kNoSymbol for a role the machine does not have. The wild,
// scatter, bonus and experience symbol are on every machine.
struct SymbolRoles {
    int wild;
    int scatter;
    int bonus;
    int experience;
    int fireTrigger = kNoSymbol;
    int fire = kNoSymbol;
    int puzzle = kNoSymbol;
    int puzzleWildPiece = kNoSymbol;
    int puzzleMiddlePiece = kNoSymbol;
};

// The counters of SpinResult that window features write.
enum class FeatureCounter { Scatter, Bonus, Exp, Fst, Puzzle, PuzzleWild, PuzzleMiddle };

// How a window-feature row compares the number of its symbol's cells with its count.
enum class FeatureTest { CountEqual, CountAtLeast };

// One Combination::create call: n rows of one symbol from a count text and a pay text.
struct PaytableCall {
    int id;
    SymbolType type;
    const char* counts;
    const char* pays;
    int n;
};

// One WindowCombination::create call made `repeat` times; the count text is also the value text.
struct FeatureCall {
    int id;
    const char* counts;
    int n;
    int repeat;
};

// Which counter a window-feature symbol feeds.
struct FeatureRoute {
    int id;
    FeatureCounter counter;
};

// An ordinary symbol that a reel carries once instead of `threehold` times.
struct SingleCopy {
    int reel;
    int id;
};

// The members every machine's Traits provides.
template <class T>
concept MachineTraits = requires {
    { T::machine } -> std::convertible_to<int>;
    { T::roles } -> std::convertible_to<SymbolRoles>;
    { T::threehold } -> std::convertible_to<int>;
    { T::wildId } -> std::convertible_to<int>;
    { T::doubleHeightIds.size() } -> std::convertible_to<std::size_t>;
    { T::exposesDoubleNodeQueries } -> std::convertible_to<bool>;
    { T::singleCopies.size() } -> std::convertible_to<std::size_t>;
    { T::paytable.size() } -> std::convertible_to<std::size_t>;
    { T::featureCalls.size() } -> std::convertible_to<std::size_t>;
    { T::featureRoutes.size() } -> std::convertible_to<std::size_t>;
    { T::featureTest } -> std::convertible_to<FeatureTest>;
    { T::readsScriptedWindow } -> std::convertible_to<bool>;
    { T::fireTriggerId } -> std::convertible_to<int>;
    { T::spendsPuzzleTokens } -> std::convertible_to<bool>;
    { T::puzzleMiddleFillId } -> std::convertible_to<int>;
};

// Machine T's double-height ids as a set of bits, so that the test of a cell needs no loop.
template <MachineTraits T>
constexpr std::uint64_t doubleHeightBits()
{
    std::uint64_t bits = 0;
    for (int id : T::doubleHeightIds) {
        bits |= std::uint64_t{1} << id;
    }
    return bits;
}

template <MachineTraits T>
constexpr bool doubleHeightIdsFitInBits()
{
    for (int id : T::doubleHeightIds) {
        if (id < 0 || id >= 64) {
            return false;
        }
    }
    return true;
}

// Whether an id is drawn two cells tall on machine T.
template <MachineTraits T>
constexpr bool isDoubleHeight(int id)
{
    static_assert(doubleHeightIdsFitInBits<T>(), "double-height ids are kept as bits 0 to 63");
    constexpr std::uint64_t bits = doubleHeightBits<T>();
    return static_cast<std::uint32_t>(id) < 64 && ((bits >> id) & 1) != 0;
}

// The type the upper half of an expanded double-height symbol takes: only the machine's wild stays wild.
template <MachineTraits T>
constexpr SymbolType upperHalfType(int id)
{
    return id == T::wildId ? WILD : NORMAL;
}

}  // namespace vornhalt::slots
