// Shared helpers of the slot math tests: the machine list, log capture, the player data's queue and
// tokens, windows written by hand and an engine ready to evaluate.
#pragma once

#include "slots/Machines.h"

#include "DataCenter.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace slot_test {

using namespace vornhalt;

using AllMachines = slots::Machines::MathTraitsAs<::testing::Types>;

struct MachineName {
    template <class T>
    static std::string GetName(int)
    {
        return "Machine" + std::to_string(T::machine);
    }
};

// Runs f.template operator()<Traits>() with the math traits of machine `machine`.
template <class F>
void withMachine(int machine, F&& f)
{
    if (!slots::withMachine(machine, [&]<class M>() { f.template operator()<typename M::Math>(); })) {
        ADD_FAILURE() << "no machine " << machine;
    }
}

// Collects the log lines written while it lives; the previous sink comes back afterwards.
class LogCapture {
public:
    LogCapture()
        : previous_(engine::setLogSink([this](const std::string& line) { lines.push_back(line); }))
    {
    }
    ~LogCapture() { engine::setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines that start with a prefix, in order.
    std::vector<std::string> startingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

// A symbol of machine T as the strips and the evaluation see it: the wild id is wild unless asked plain.
template <class T>
slots::Symbol<T> cell(int id)
{
    return slots::Symbol<T>(id, id == T::wildId ? slots::WILD : slots::NORMAL);
}

template <class T>
slots::Symbol<T> plain(int id)
{
    return slots::Symbol<T>(id, slots::NORMAL);
}

using Rows = std::array<std::array<int, 5>, 4>;

// The player data with no scripted window queued and exactly these puzzle tokens.
inline DataCenter* playerWith(int wildTokens, int middleTokens)
{
    DataCenter* data = DataCenter::sharedCenter();
    data->newInstallerSymbols.clear();
    data->subPuzzleWild(static_cast<int>(data->getPuzzleWild()));
    data->subPuzzleMiddle(static_cast<int>(data->getPuzzleMiddle()));
    if (wildTokens > 0) {
        data->addPuzzleWild(wildTokens);
    }
    if (middleTokens > 0) {
        data->addPuzzleMiddle(middleTokens);
    }
    return data;
}

// An engine with its paylines at hand, to write windows into and evaluate them.
template <class T>
class Engine {
public:
    Engine() : logic_(slots::SlotLogic<T>::create()) {}

    slots::SlotLogic<T>& logic() { return *logic_; }
    slots::SpinResult<T>& result() { return result_; }
    // The engine's own payline list, as the machine layer passes it.
    slots::LineData** lines() { return logic_->paylines(); }
    int lineCount() const { return logic_->getLineCount(); }

    // Writes ids row by row (row 0 = top); the wild id as the wild.
    void write(const Rows& rows)
    {
        for (int row = 0; row < 4; ++row) {
            for (int reel = 0; reel < 5; ++reel) {
                logic_->symbolReels[reel].symbols[row] = cell<T>(rows[row][reel]);
            }
        }
    }

    // Fills the whole window with one id.
    void fill(int id)
    {
        Rows rows;
        for (auto& row : rows) {
            row.fill(id);
        }
        write(rows);
    }

    void evaluate(int lineBet = 1)
    {
        logic_->calcSpinResult(lineBet, lines(), lineCount(), &result_, &spareLine_, spareCells_, false);
    }

    void spin(bool freeSpin, int lineBet = 1)
    {
        logic_->spin(lineBet, lines(), lineCount(), &result_, &spareLine_, spareCells_, freeSpin);
    }

    // The outcome of a payline, wherever the ordering put it.
    const slots::Outcome<T>& outcomeOfLine(int lineId) const
    {
        for (const slots::Outcome<T>& outcome : result_.outcomes) {
            if (logic_->getLineId(outcome) == lineId) {
                return outcome;
            }
        }
        ADD_FAILURE() << "no outcome for line " << lineId;
        return result_.outcomes.front();
    }

private:
    std::unique_ptr<slots::SlotLogic<T>> logic_;
    slots::SpinResult<T> result_;
    slots::LineData spareLine_;
    int spareCells_[5] = {};
};

}  // namespace slot_test
