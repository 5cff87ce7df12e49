// A paytable row (a symbol over a run of reels from the leftmost) and a window-feature row (a symbol
// counted over the whole window).
#pragma once

#include "slots/common/Outcome.h"

#include <string>
#include <vector>

namespace vornhalt::slots {

template <MachineTraits T>
class Combination {
public:
    Combination(const Symbol<T>& rowSymbol, int rowCount, int rowPay)
        : symbol(rowSymbol), count(rowCount), pay(rowPay)
    {
    }
    Combination(const Combination&) = default;
    Combination(Combination&&) = default;
    Combination& operator=(const Combination&) = default;
    Combination& operator=(Combination&&) = default;
    virtual ~Combination() = default;

    // What one cell of a line does to this row's match.
    enum class Step { PassedOver, RealMatch, Broken, Neither };

    // A wild passes for a plain row, an equal symbol is a real match, a different id breaks the run, and
    // the same id of the other kind neither counts nor breaks.
    Step matchStep(const Symbol<T>& cell) const
    {
        if (symbol.type == NORMAL && cell.type == WILD) {
            return Step::PassedOver;
        }
        if (cell == symbol) {
            return Step::RealMatch;
        }
        if (cell != symbol) {
            return Step::Broken;
        }
        return Step::Neither;
    }

    // Whether a line's five symbols pay this row: no cell of reels 0 to count - 1 breaks the run and at
    // least one of them is a real match.
    virtual bool match(const Symbol<T> (&line)[kReelCount]) const
    {
        bool realMatch = false;
        for (int i = 0; i < count && i < kReelCount; ++i) {
            const Step step = matchStep(line[i]);
            if (step == Step::Broken) {
                return false;
            }
            realMatch = realMatch || step == Step::RealMatch;
        }
        return realMatch;
    }

    // Marks the reels of the paying run, 0 to count - 1, in the outcome's win mask.
    virtual void setLooks(Outcome<T>* outcome) const
    {
        for (int i = 0; i < outcome->looks.count && i < kReelCount; ++i) {
            outcome->looks.cells[i] = i < count ? 1 : 0;
        }
    }

    // Higher pay: the key of the paytable order, highest first.
    bool operator>(const Combination& other) const { return pay > other.pay; }

    // Appends n rows of Symbol(id, type), reading their counts and pays from the two texts.
    static void create(std::vector<Combination>& rows, int id, SymbolType type, const std::string& counts,
                       const std::string& pays, int n);

    Symbol<T> symbol;
    int count;
    int pay;
};

template <MachineTraits T>
class WindowCombination : public Combination<T> {
public:
    using Combination<T>::Combination;
    using Combination<T>::match;

    // Whether the window holds this row's symbol id in the number of cells that the row asks for.
    bool match(const _window& window) const
    {
        int found = 0;
        for (int row = 0; row < window.count && row < kRowCount; ++row) {
            const LineData& ids = window.rows[row];
            for (int cell = 0; cell < ids.count && cell < kReelCount; ++cell) {
                found += ids.cells[cell] == this->symbol.id ? 1 : 0;
            }
        }
        return matchesCount(found);
    }

    // The machine's comparison of a number of cells with the row's count: equal, or at least on machine 3.
    bool matchesCount(int found) const
    {
        if constexpr (T::featureTest == FeatureTest::CountAtLeast) {
            return found >= this->count;
        } else {
            return found == this->count;
        }
    }

    // Appends n window-feature rows of Symbol(id, type), with counts and values from the two texts.
    static void create(std::vector<WindowCombination>& rows, int id, SymbolType type, const std::string& counts,
                       const std::string& pays, int n);
};

}  // namespace vornhalt::slots
