// One logical reel: a circular strip arranged at random when the machine is built, and the draw of its
// four-row window.
#pragma once

#include "slots/common/RandomDraw.h"
#include "slots/common/StripMap.h"
#include "slots/common/Symbol.h"

#include "engine/log.h"

#include <cstdint>
#include <vector>

namespace vornhalt::slots {

template <MachineTraits T>
class Reel {
public:
    // Makes positions 0 to count - 1 free for placing.
    void setupSymbolContainer(int count)
    {
        freeSlots.clear();
        for (int position = 0; position < count; ++position) {
            freeSlots.push_back(position);
        }
    }

    void clearSymbols() { strip.clear(); }

    // Places `count` copies, one random free position each; false as soon as one finds no free position.
    bool pushSymboEx(int id, SymbolType type, int count)
    {
        for (int copy = 0; copy < count; ++copy) {
            if (!_pushSymboEx(id, type)) {
                return false;
            }
        }
        return true;
    }

    // Places one copy at a uniformly drawn free position; false, without a draw, when none is left.
    bool _pushSymboEx(int id, SymbolType type)
    {
        if (freeSlots.empty()) {
            return false;
        }
        const int index = drawBelow(static_cast<int>(freeSlots.size()));
        const int position = freeSlots[static_cast<std::size_t>(index)];
        freeSlots.erase(freeSlots.begin() + index);
        strip[position] = Symbol<T>(id, type);
        return true;
    }

    // Draws a stop and shows its window (windowAt). One draw.
    void genSymbolResultEx(SymbolReel<T>* out)
    {
        const int length = static_cast<int>(strip.size());
        if (length == 0) {
            engine::log(">> reel has no strip, window left empty");
            *out = SymbolReel<T>();
            return;
        }
        if (windowsStamp_ != strip.stamp()) {
            keepWindows();
        }
        *out = windowsAtStop_[static_cast<std::size_t>(drawBelow(length))];
    }

    // A copy of a uniformly drawn strip cell. One draw.
    Symbol<T> genOneSymbol()
    {
        const int length = static_cast<int>(strip.size());
        if (length == 0) {
            engine::log(">> reel has no strip, no symbol drawn");
            return Symbol<T>();
        }
        return strip.valueAt(drawBelow(length));
    }

    // The window that a stop shows: the four strip cells from it, wrapping at the end. Only the topmost
    // double-height symbol of the window stays; a lower one becomes the plain symbol 1.
    SymbolReel<T> windowAt(int stop) const
    {
        const int length = static_cast<int>(strip.size());
        SymbolReel<T> window;
        window.stop = stop;
        bool doubleSeen = false;
        for (int row = 0; row < kRowCount; ++row) {
            window.symbols[row] = strip.valueAt((stop + row) % length);
            if (isDoubleHeight<T>(window.symbols[row].id)) {
                if (doubleSeen) {
                    window.symbols[row] = Symbol<T>(1, NORMAL);
                }
                doubleSeen = true;
            }
        }
        return window;
    }

    StripMap<Symbol<T>> strip;
    std::vector<int> freeSlots;
    std::vector<int> doubleRows;

private:
    // Makes the window of every stop, for the strip as it is now.
    void keepWindows()
    {
        windowsAtStop_.clear();
        for (int stop = 0; stop < static_cast<int>(strip.size()); ++stop) {
            windowsAtStop_.push_back(windowAt(stop));
        }
        windowsStamp_ = strip.stamp();
    }

    // The draw shows these: the window of each stop, made when the strip had the stamp windowsStamp_.
    std::vector<SymbolReel<T>> windowsAtStop_;
    std::uint64_t windowsStamp_ = 0;
};

}  // namespace vornhalt::slots
