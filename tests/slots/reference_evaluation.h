// A plain evaluation of a window, written straight from the rules, to hold the engine's against: the
// double-height expansion with its log lines, each line's paying row by a walk of the whole paytable, and
// the outcomes put in order by a stable sort.
#pragma once

#include "slot_test_support.h"

#include <algorithm>
#include <cstdio>

namespace slot_test {

template <class T>
bool drawnTwoCellsTall(int id)
{
    return std::find(T::doubleHeightIds.begin(), T::doubleHeightIds.end(), id) != T::doubleHeightIds.end();
}

template <class T>
struct ShownByRules {
    slots::Symbol<T> cells[5][4];  // reel, row
    std::vector<int> covered[5];   // each reel's doubleRows
    std::vector<std::string> log;
};

template <class T>
ShownByRules<T> expandByRules(const slots::SymbolReel<T> (&window)[5])
{
    ShownByRules<T> shown;
    char line[64];
    for (int reel = 0; reel < 5; ++reel) {
        slots::Symbol<T>* rows = shown.cells[reel];
        std::copy(window[reel].symbols, window[reel].symbols + 4, rows);
        if (drawnTwoCellsTall<T>(rows[3].id) && drawnTwoCellsTall<T>(rows[2].id)) {
            shown.log.push_back(">>last and prev are double nodes, fixing");
            rows[2] = slots::Symbol<T>(1, slots::NORMAL);
        }
        for (int row = 1; row < 4; ++row) {
            const int id = rows[row].id;
            if (drawnTwoCellsTall<T>(id)) {
                std::snprintf(line, sizeof line, ">> replace code:%d to code:%d", rows[row - 1].id, id);
                shown.log.push_back(line);
                rows[row - 1] = slots::Symbol<T>(id, id == T::wildId ? slots::WILD : slots::NORMAL);
                shown.covered[reel].push_back(row - 1);
            }
        }
    }
    return shown;
}

// The paying row of a line: every row in stored order, the greatest pay, the later one among equals.
template <class T>
int paidRowByWalk(const std::vector<slots::Combination<T>>& rows, const slots::Symbol<T> (&line)[5])
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        if (row.match(line) && (best < 0 || row.pay >= rows[static_cast<std::size_t>(best)].pay)) {
            best = i;
        }
    }
    return best;
}

template <class T>
std::vector<slots::Outcome<T>> outcomesByRules(const slots::SlotLogic<T>& logic, const ShownByRules<T>& shown,
                                               int lineBet, int lineCount)
{
    std::vector<slots::Outcome<T>> outcomes;
    for (int k = 0; k < lineCount; ++k) {
        slots::Outcome<T> outcome;
        outcome.line = logic.lines[static_cast<std::size_t>(k)];
        for (int reel = 0; reel < 5; ++reel) {
            outcome.symbols[reel] = shown.cells[reel][outcome.line.cells[reel]];
        }
        const int best = paidRowByWalk(logic.combinations, outcome.symbols);
        if (best >= 0) {
            const auto& row = logic.combinations[static_cast<std::size_t>(best)];
            outcome.win = true;
            outcome.pay = static_cast<std::int64_t>(lineBet) * row.pay;
            for (int reel = 0; reel < 5; ++reel) {
                outcome.looks.cells[reel] = reel < row.count ? 1 : 0;
            }
        }
        outcomes.push_back(outcome);
    }
    std::stable_sort(outcomes.begin(), outcomes.end(),
                     [](const auto& a, const auto& b) { return a.getShotCout() > b.getShotCout(); });
    return outcomes;
}

// Every field of two outcomes, with the place in the list for the failure message.
template <class T>
void expectSameOutcome(const slots::Outcome<T>& actual, const slots::Outcome<T>& expected, std::size_t place)
{
    EXPECT_EQ(actual.win, expected.win) << "outcome " << place;
    EXPECT_EQ(actual.pay, expected.pay) << "outcome " << place;
    EXPECT_EQ(actual.line.count, expected.line.count) << "outcome " << place;
    EXPECT_EQ(actual.looks.count, expected.looks.count) << "outcome " << place;
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_EQ(actual.line.cells[reel], expected.line.cells[reel]) << "outcome " << place << " reel " << reel;
        EXPECT_EQ(actual.looks.cells[reel], expected.looks.cells[reel]) << "outcome " << place << " reel " << reel;
        EXPECT_TRUE(actual.symbols[reel] == expected.symbols[reel]) << "outcome " << place << " reel " << reel;
    }
}

}  // namespace slot_test
