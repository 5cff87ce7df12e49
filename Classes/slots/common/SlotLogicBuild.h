// Building a machine's engine: its paytable and window-feature rows from table texts, its five strips
// and its paylines.
#pragma once

#include "slots/common/Paylines.h"
#include "slots/common/SlotLogic.h"

#include "Util.h"
#include "engine/log.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace vornhalt::slots {

namespace detail {

// The number of rows a create call can make: n, but never more than either text holds.
inline std::size_t rowsToMake(const std::vector<int>& counts, const std::vector<int>& pays, int n,
                              const std::string& countText)
{
    // A negative row count becomes 0 here, because casting it straight to an unsigned size would
    // turn it into a huge number.
    const std::size_t wanted = n > 0 ? static_cast<std::size_t>(n) : 0;
    // Counts and pays are paired by position, so the shorter list sets the limit and appendRows
    // never reads past either one. With 5 counts, 4 pays and 6 rows asked, 4 rows are made.
    const std::size_t available = std::min(counts.size(), pays.size());
    if (wanted > available) {
        engine::log(">> table \"%s\" holds %d values, %d rows asked", countText.c_str(),
                    static_cast<int>(available), n);
    }
    return std::min(wanted, available);
}

// Parses both texts and joins entry i of one with entry i of the other into a row. Rows are added
// behind those already present, so repeated calls build up one table.
template <class Row, MachineTraits T>
void appendRows(std::vector<Row>& rows, int id, SymbolType type, const std::string& countText,
                const std::string& payText, int n)
{
    const Symbol<T> symbol(id, type);
    const std::vector<int> counts = Util::string2VecInt(countText);
    const std::vector<int> pays = Util::string2VecInt(payText);
    const std::size_t made = rowsToMake(counts, pays, n, countText);
    for (std::size_t i = 0; i < made; ++i) {
        rows.push_back(Row(symbol, counts[i], pays[i]));
    }
}

// One entry of a reel's composition: a symbol and its number of copies.
struct StripEntry {
    int id;
    int copies;
};

// The wild lies once on reels 0 to 3 and is listed with no copy on reel 4, in every machine.
inline constexpr std::array<int, kReelCount> kWildCopiesOnReel = {1, 1, 1, 1, 0};

// What reel `reel` of machine T carries, in ascending symbol id: the eight ordinary symbols with
// `threehold` copies (one where the machine says so) and the wild.
template <MachineTraits T>
std::array<StripEntry, 9> stripComposition(int reel)
{
    std::array<StripEntry, 9> entries{};
    for (int id = 1; id <= 8; ++id) {
        int copies = T::threehold;
        for (const SingleCopy& single : T::singleCopies) {
            if (single.reel == reel && single.id == id) {
                copies = 1;
            }
        }
        entries[static_cast<std::size_t>(id - 1)] = {id, copies};
    }
    entries[8] = {T::wildId, kWildCopiesOnReel[static_cast<std::size_t>(reel)]};
    // The wild was put in last, so sorting moves it to its place by id. loadSymbol pushes the
    // entries in this order.
    std::sort(entries.begin(), entries.end(), [](const StripEntry& a, const StripEntry& b) { return a.id < b.id; });
    return entries;
}

// The counter of SpinResult that a window-feature symbol feeds; null for the puzzle-piece counters of a
// machine that has none.
template <MachineTraits T>
int SpinResult<T>::* featureCounter(FeatureCounter counter)
{
    switch (counter) {
    case FeatureCounter::Scatter:
        return &SpinResult<T>::scatter;
    case FeatureCounter::Bonus:
        return &SpinResult<T>::bonus;
    case FeatureCounter::Exp:
        return &SpinResult<T>::exp;
    case FeatureCounter::Fst:
        return &SpinResult<T>::fst;
    case FeatureCounter::Puzzle:
        return &SpinResult<T>::puzzle;
    case FeatureCounter::PuzzleWild:
    case FeatureCounter::PuzzleMiddle:
        // The members pw and pm are named only inside this compile-time branch, so a machine that
        // spends no puzzle tokens compiles without them and falls through to null.
        if constexpr (T::spendsPuzzleTokens) {
            return counter == FeatureCounter::PuzzleWild ? &SpinResult<T>::pw : &SpinResult<T>::pm;
        }
        break;
    }
    return nullptr;
}

}  // namespace detail

template <MachineTraits T>
void Combination<T>::create(std::vector<Combination>& rows, int id, SymbolType type, const std::string& counts,
                            const std::string& pays, int n)
{
    detail::appendRows<Combination, T>(rows, id, type, counts, pays, n);
}

template <MachineTraits T>
void WindowCombination<T>::create(std::vector<WindowCombination>& rows, int id, SymbolType type,
                                  const std::string& counts, const std::string& pays, int n)
{
    detail::appendRows<WindowCombination, T>(rows, id, type, counts, pays, n);
}

template <MachineTraits T>
SlotLogic<T>::SlotLogic()
{
    // Even with empty tables this leaves one losing prize and one zero feature entry, so the line
    // walk and classify have a valid index 0 to read.
    buildLookups();
}

template <MachineTraits T>
SlotLogic<T>* SlotLogic<T>::create()
{
    auto* logic = new SlotLogic();
    for (const PaytableCall& call : T::paytable) {
        Combination<T>::create(logic->combinations, call.id, call.type, call.counts, call.pays, call.n);
    }
    for (const FeatureCall& call : T::featureCalls) {
        // Repeated rows weight the forced features: forceWindowFeature picks among rows evenly, so
        // a call repeated 3 times is 3 times as likely as one made once. The counters don't
        // change, since buildLookups keeps only the greatest value.
        for (int made = 0; made < call.repeat; ++made) {
            // The count text also serves as the pay text, so the value a row gives its counter is
            // its own cell count.
            WindowCombination<T>::create(logic->windowCombinations, call.id, NORMAL, call.counts, call.counts,
                                         call.n);
        }
    }
    logic->loadSymbol();
    // Rows that compare equal keep their paytable order. The sort has to come before buildLookups,
    // because prizes_ refers to rows by their position.
    std::stable_sort(logic->combinations.begin(), logic->combinations.end(),
                     [](const Combination<T>& a, const Combination<T>& b) { return a > b; });
    for (const char* text : kPaylineTexts) {
        pushLine(logic->lines, text);
    }
    logic->buildLookups();
    return logic;
}

template <MachineTraits T>
void SlotLogic<T>::loadSymbol()
{
    engine::log("slots threehold:%d", T::threehold);
    for (int reel = 0; reel < kReelCount; ++reel) {
        const auto entries = detail::stripComposition<T>(reel);
        int length = 0;
        // The full length is needed before the container is set up. With a threehold of 3 and no
        // single copies, reel 0 gets 8 * 3 + 1 = 25 symbols and reel 4 gets 24.
        for (const detail::StripEntry& entry : entries) {
            length += entry.copies;
        }
        Reel<T>& target = reels[reel];
        target.setupSymbolContainer(length);
        target.clearSymbols();
        for (const detail::StripEntry& entry : entries) {
            target.pushSymboEx(entry.id, entry.id == T::wildId ? WILD : NORMAL, entry.copies);
        }
    }
}

template <MachineTraits T>
LineData** SlotLogic<T>::paylines()
{
    // The vector is contiguous, so an equal size and an unchanged first address mean every stored
    // pointer still holds. The empty test keeps front() from being called on an empty list.
    if (paylinePointers_.size() != lines.size() || (!lines.empty() && paylinePointers_.front() != lines.data())) {
        paylinePointers_.clear();
        for (LineData& line : lines) {
            paylinePointers_.push_back(&line);
        }
        paylineRows_.assign(paylinePointers_.data(), paylinePointers_.size());
    }
    return paylinePointers_.data();
}

template <MachineTraits T>
void SlotLogic<T>::buildLookups()
{
    // Stop tables cache line classes and feature cells derived from the lookups rebuilt below, so
    // they are dropped here and readyStopTables makes them again on the next spin that needs them.
    for (StopTable& table : stopTables_) {
        table = StopTable();
    }
    reelsWithStopTables_ = kNoReels;
    lineWalk_.build(combinations);
    // The win mask of a paying row comes from the row itself, as it marks an outcome.
    prizes_.assign(1, LinePrize{0, 0, LineData()});
    // Row i lands at index i + 1, which matches the + 1 that walkLines adds to the paid row, where
    // -1 means no row.
    for (const Combination<T>& row : combinations) {
        Outcome<T> marked;
        row.Combination<T>::setLooks(&marked);
        prizes_.push_back(LinePrize{row.pay, static_cast<std::size_t>(marked.getShotCout()), marked.looks});
    }
    prizePays_.clear();
    for (const LinePrize& prize : prizes_) {
        prizePays_.push_back(prize.pay);
    }
    featureLookups_.clear();
    for (const WindowCombination<T>& row : windowCombinations) {
        const FeatureRoute* route = nullptr;
        // The search doesn't stop at a match, so the last route listed for an id decides.
        for (const FeatureRoute& candidate : T::featureRoutes) {
            if (candidate.id == row.symbol.id) {
                route = &candidate;
            }
        }
        int SpinResult<T>::* const counter = route != nullptr ? detail::featureCounter<T>(route->counter) : nullptr;
        if (counter == nullptr) {
            continue;
        }
        // Rows of the same symbol share one lookup, and its position in the list fixes the bit
        // field its cells are counted in.
        auto lookup = std::find_if(featureLookups_.begin(), featureLookups_.end(),
                                   [&](const FeatureLookup& known) { return known.id == row.symbol.id; });
        if (lookup == featureLookups_.end()) {
            lookup = featureLookups_.insert(featureLookups_.end(), FeatureLookup{row.symbol.id, counter, {}});
        }
        // Covers 0 to 20 cells, the whole window. If rows paying 3 and 5 both match a cell count,
        // 5 stays, whatever their order.
        for (int cells = 0; cells < static_cast<int>(lookup->valueOfCells.size()); ++cells) {
            int& value = lookup->valueOfCells[static_cast<std::size_t>(cells)];
            if (row.matchesCount(cells) && row.pay > value) {
                value = row.pay;
            }
        }
    }
    featureIdBase_ = 0;
    featureIdSpan_ = 0;
    // With no lookups there is no lowest or highest id to read, and a span of 0 sends every symbol
    // to the single zero entry.
    if (!featureLookups_.empty()) {
        const auto [lowest, highest] = std::ranges::minmax_element(featureLookups_, {}, &FeatureLookup::id);
        featureIdBase_ = static_cast<std::uint32_t>(lowest->id);
        featureIdSpan_ = static_cast<std::uint32_t>(highest->id) - featureIdBase_ + 1;
    }
    // The extra last entry stays 0 for ids outside the range. With feature ids 12 and 15 the base
    // is 12 and the span 4; id 3 wraps to a huge unsigned value, which classify caps at index 4.
    featureCellsOfId_.assign(featureIdSpan_ + 1, 0);
    for (std::size_t k = 0; k < featureLookups_.size(); ++k) {
        // Each cell adds 1 to the field of its own lookup, so summing the cells of all reels
        // counts every feature symbol at once. evaluateWindowFeatures reads field k for
        // featureLookups_[k], so both must use the same order.
        featureCellsOfId_[static_cast<std::uint32_t>(featureLookups_[k].id) - featureIdBase_] +=
            FeatureCells{1} << (kFeatureCellsBits * k);
    }
}

}  // namespace vornhalt::slots
