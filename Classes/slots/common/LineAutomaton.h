// The paytable as a small automaton over a line's five cells: a line is paid in four table steps, and
// most lines are known to lose after the first.
#pragma once

#include "slots/common/Combination.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vornhalt::slots {

// Each cell of a line is first put in a class: symbols that every paytable row treats alike share one.
// The walk then goes reel by reel from state to state. A state stands for what the reels walked so far
// did to each row (still open, matched for real, broken), and the step of reel 4 names the paying row.
// It is built from the rows' own per-cell rule (Combination::matchStep), so it pays exactly what a walk
// of the whole paytable pays: the matching row of greatest pay, the later one among equal pays. The
// first two steps are also folded into one table, which tells as well when no cells of reels 2 to 4 can
// make the line pay.
template <MachineTraits T>
class LineAutomaton {
public:
    static constexpr std::uint32_t kStart = 0;
    // What afterFirst gives for cells after which the line pays no row, whatever the other cells: the one
    // state with bit kNoPayBit set.
    static constexpr std::uint32_t kNoPay = 0xffffffffu;
    static constexpr int kNoPayBit = 31;

    // Builds the classes and the states for the rows in their stored order.
    void build(const std::vector<Combination<T>>& rows);

    // The class of a cell. A symbol's kind is NORMAL or WILD, the only two kinds.
    std::uint32_t classOf(const Symbol<T>& cell) const
    {
        const std::uint32_t kind = cell.type == WILD ? 1 : 0;
        const std::uint32_t index = std::min(static_cast<std::uint32_t>(cell.id) - idBase_, idSpan_);
        return classOfId_[index * 2 + kind];
    }

    // The state after a cell of reels 0 to 3.
    std::uint32_t step(std::uint32_t state, std::uint32_t cellClass) const { return next_[state + cellClass]; }

    // By the class of the cell of reel 1, the state after it and the cell of reel 0 of class `first`:
    // step(step(kStart, first), second) in one lookup, or kNoPay.
    const std::uint32_t* afterFirst(std::uint32_t first) const { return firstTwo_.data() + first * classCount_; }

    // The index of the paying row once a state has taken the cell of reel 4; -1 when no row pays.
    int paidRow(std::uint32_t state, std::uint32_t cellClass) const { return paidRow_[state + cellClass]; }

private:
    enum class Progress : std::uint8_t { Open, Matched, Broken };
    using Rows = std::vector<Combination<T>>;
    using Progresses = std::vector<Progress>;

    static Progresses advance(const Rows& rows, const Progresses& before, int reel, const Symbol<T>& cell);
    static int bestRow(const Rows& rows, const Progresses& progress);
    // Whether some cells of reels `reel` to 4 pay a row from a state before `reel`.
    bool canPayFrom(int reel, std::uint32_t state, std::map<std::pair<int, std::uint32_t>, bool>& known) const;

    // Ids from idBase_ on, idSpan_ of them, have a class each, and every other id shares the classes of
    // an id that no row has, stored after them. The span is counted in unsigned arithmetic, so that an
    // id below the base falls outside it too.
    std::uint32_t idBase_ = 0;
    std::uint32_t idSpan_ = 0;
    std::vector<std::uint32_t> classOfId_;  // (id - idBase_) * 2 + kind, then the other ids' two
    // States are offsets: a state's entries are at state + class. next_ holds the states before reels 0
    // to 3 and leads, from reel 3, into paidRow_, which holds the states before reel 4.
    std::vector<std::uint32_t> next_;
    std::vector<int> paidRow_;
    // The states after reels 0 and 1 (or kNoPay), by first class * classCount_ + second class.
    std::uint32_t classCount_ = 0;
    std::vector<std::uint32_t> firstTwo_;
};

template <MachineTraits T>
typename LineAutomaton<T>::Progresses LineAutomaton<T>::advance(const Rows& rows, const Progresses& before,
                                                                int reel, const Symbol<T>& cell)
{
    using Step = typename Combination<T>::Step;
    Progresses after = before;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (after[i] == Progress::Broken || reel >= rows[i].count) {
            continue;
        }
        const Step step = rows[i].matchStep(cell);
        if (step == Step::Broken) {
            after[i] = Progress::Broken;
        } else if (step == Step::RealMatch) {
            after[i] = Progress::Matched;
        }
    }
    return after;
}

template <MachineTraits T>
int LineAutomaton<T>::bestRow(const Rows& rows, const Progresses& progress)
{
    int best = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (progress[i] == Progress::Matched &&
            (best < 0 || rows[i].pay >= rows[static_cast<std::size_t>(best)].pay)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

template <MachineTraits T>
void LineAutomaton<T>::build(const Rows& rows)
{
    int lowest = 0;
    int highest = 0;
    for (const Combination<T>& row : rows) {
        lowest = std::min(lowest, row.symbol.id);
        highest = std::max(highest, row.symbol.id);
    }
    idBase_ = static_cast<std::uint32_t>(lowest);
    idSpan_ = static_cast<std::uint32_t>(highest - lowest + 1);

    // A class per distinct way the rows treat a cell, with one cell standing for it.
    std::map<std::vector<typename Combination<T>::Step>, std::uint32_t> classOfSteps;
    std::vector<Symbol<T>> representatives;
    const auto classify = [&](const Symbol<T>& cell) {
        std::vector<typename Combination<T>::Step> steps;
        for (const Combination<T>& row : rows) {
            steps.push_back(row.matchStep(cell));
        }
        const auto [at, added] = classOfSteps.try_emplace(steps, static_cast<std::uint32_t>(representatives.size()));
        if (added) {
            representatives.push_back(cell);
        }
        return at->second;
    };
    classOfId_.clear();
    const int otherId = highest + 1;
    for (int id = lowest; id <= otherId; ++id) {
        for (const SymbolType kind : {NORMAL, WILD}) {
            classOfId_.push_back(classify(Symbol<T>(id, kind)));
        }
    }
    const auto classCount = static_cast<std::uint32_t>(representatives.size());

    // Breadth first, one reel at a time; `level` holds the distinct progresses before the reel.
    std::vector<Progresses> level = {Progresses(rows.size(), Progress::Open)};
    std::uint32_t levelStart = 0;
    next_.clear();
    for (int reel = 0; reel < kReelCount - 1; ++reel) {
        const bool intoLastReel = reel == kReelCount - 2;
        const std::uint32_t nextStart =
            intoLastReel ? 0 : levelStart + static_cast<std::uint32_t>(level.size()) * classCount;
        std::map<Progresses, std::uint32_t> indexOf;
        std::vector<Progresses> nextLevel;
        for (const Progresses& progress : level) {
            for (const Symbol<T>& cell : representatives) {
                Progresses after = advance(rows, progress, reel, cell);
                const auto [at, added] = indexOf.try_emplace(after, static_cast<std::uint32_t>(nextLevel.size()));
                if (added) {
                    nextLevel.push_back(std::move(after));
                }
                next_.push_back(nextStart + at->second * classCount);
            }
        }
        levelStart = nextStart;
        level = std::move(nextLevel);
    }
    paidRow_.clear();
    for (const Progresses& progress : level) {
        for (const Symbol<T>& cell : representatives) {
            paidRow_.push_back(bestRow(rows, advance(rows, progress, kReelCount - 1, cell)));
        }
    }
    classCount_ = classCount;
    firstTwo_.clear();
    std::map<std::pair<int, std::uint32_t>, bool> known;
    for (std::uint32_t first = 0; first < classCount; ++first) {
        for (std::uint32_t second = 0; second < classCount; ++second) {
            const std::uint32_t state = step(step(kStart, first), second);
            firstTwo_.push_back(canPayFrom(2, state, known) ? state : kNoPay);
        }
    }
}

template <MachineTraits T>
bool LineAutomaton<T>::canPayFrom(int reel, std::uint32_t state,
                                  std::map<std::pair<int, std::uint32_t>, bool>& known) const
{
    const auto [at, added] = known.try_emplace({reel, state}, false);
    if (!added) {
        return at->second;
    }
    bool pays = false;
    for (std::uint32_t cellClass = 0; cellClass < classCount_ && !pays; ++cellClass) {
        pays = reel == kReelCount - 1 ? paidRow(state, cellClass) >= 0
                                      : canPayFrom(reel + 1, step(state, cellClass), known);
    }
    at->second = pays;
    return pays;
}

}  // namespace vornhalt::slots
