// What the eight machines' math shares unless a machine's Traits say otherwise: the copy count, the single
// copies, the paytable, the feature routes and the switches, and where machines 1 and 2 differ from
// machines 3 to 8. A machine's Traits derive from FireMachineMath or LaterMachineMath, given its symbol
// roles, and name their own exceptions.
#pragma once

#include "slots/common/MachineTraits.h"

#include <algorithm>
#include <array>

namespace vornhalt::slots {

// The pays of the plain symbols 1 to 8, the same on every machine but for machine 2's symbol 8.
inline constexpr std::array<PaytableCall, 8> kPlainSymbolPays = {{
    {1, NORMAL, "2,3,4,5", "5,10,20,50", 4},
    {2, NORMAL, "3,4,5", "5, 100, 400", 3},
    {3, NORMAL, "3,4,5", "15, 30, 200", 3},
    {4, NORMAL, "3,4,5", "30, 100, 500", 3},
    {5, NORMAL, "3,4,5", "20, 50, 100", 3},
    {6, NORMAL, "3,4,5", "15, 30, 100", 3},
    {7, NORMAL, "3,4,5", "30, 50, 200", 3},
    {8, NORMAL, "3,4,5", "10, 50, 100", 3},
}};

// The plain symbols' rows with the row of `row.id` replaced by `row`.
constexpr std::array<PaytableCall, 8> withRow(std::array<PaytableCall, 8> rows, const PaytableCall& row)
{
    for (PaytableCall& held : rows) {
        if (held.id == row.id) {
            held = row;
        }
    }
    return rows;
}

// Machines 1 and 2: the plain symbols' rows, five fire symbols at 50 and five wilds at 500.
constexpr std::array<PaytableCall, 10> firePaytable(const SymbolRoles& roles,
                                                    const std::array<PaytableCall, 8>& plainPays = kPlainSymbolPays)
{
    std::array<PaytableCall, 10> calls{};
    std::ranges::copy(plainPays, calls.begin());
    calls[8] = {roles.fire, NORMAL, "5", "50", 1};
    calls[9] = {roles.wild, WILD, "5", "500", 1};
    return calls;
}

// Machines 3 to 8: the plain symbols' rows and five wilds at 500.
constexpr std::array<PaytableCall, 9> laterPaytable(const SymbolRoles& roles)
{
    std::array<PaytableCall, 9> calls{};
    std::ranges::copy(kPlainSymbolPays, calls.begin());
    calls[8] = {roles.wild, WILD, "5", "500", 1};
    return calls;
}

// Each window-feature role feeds its own counter; a role the machine lacks has no route.
template <SymbolRoles roles>
constexpr auto featureRoutesOf()
{
    constexpr std::array<FeatureRoute, 7> everyRole = {{
        {roles.scatter, FeatureCounter::Scatter},
        {roles.bonus, FeatureCounter::Bonus},
        {roles.fireTrigger, FeatureCounter::Fst},
        {roles.puzzle, FeatureCounter::Puzzle},
        {roles.experience, FeatureCounter::Exp},
        {roles.puzzleWildPiece, FeatureCounter::PuzzleWild},
        {roles.puzzleMiddlePiece, FeatureCounter::PuzzleMiddle},
    }};
    constexpr auto held = [](const FeatureRoute& route) { return route.id != kNoSymbol; };
    std::array<FeatureRoute, std::ranges::count_if(everyRole, held)> routes{};
    std::ranges::copy_if(everyRole, routes.begin(), held);
    return routes;
}

// The role ids, and the values of every machine unless its Traits say otherwise.
template <SymbolRoles symbolRoles>
struct MathRules {
    static constexpr SymbolRoles roles = symbolRoles;
    static constexpr int wildId = roles.wild;
    static constexpr int fireTriggerId = roles.fireTrigger;
    static constexpr auto featureRoutes = featureRoutesOf<roles>();
    // The copies of each ordinary symbol on a strip; reel 1 carries symbol 2 once and reel 2 symbol 4.
    static constexpr int threehold = 30;
    static constexpr std::array<SingleCopy, 2> singleCopies = {{{1, 2}, {2, 4}}};
    static constexpr FeatureTest featureTest = FeatureTest::CountEqual;
    static constexpr bool readsScriptedWindow = true;
    static constexpr bool spendsPuzzleTokens = false;
    static constexpr int puzzleMiddleFillId = kNoSymbol;
};

// Machines 1 and 2 pay for five fire symbols; their Symbol offers no double-height queries.
template <SymbolRoles roles>
struct FireMachineMath : MathRules<roles> {
    static constexpr std::array<PaytableCall, 10> paytable = firePaytable(roles);
    static constexpr bool exposesDoubleNodeQueries = false;
};

template <SymbolRoles roles>
struct LaterMachineMath : MathRules<roles> {
    static constexpr std::array<PaytableCall, 9> paytable = laterPaytable(roles);
    static constexpr bool exposesDoubleNodeQueries = true;
};

}  // namespace vornhalt::slots
