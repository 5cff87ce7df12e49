// One symbol of a machine (id and kind) and the four-row window drawn on one reel.
#pragma once

#include "slots/common/MachineTraits.h"

namespace vornhalt::slots {

template <MachineTraits T>
struct Symbol {
    Symbol() = default;
    Symbol(int symbolId, SymbolType symbolType) : id(symbolId), type(symbolType) {}

    // Equal ids and equal kinds.
    bool operator==(const Symbol& other) const { return id == other.id && type == other.type; }
    // Different ids; the kinds are not compared, so a plain and a wild copy of one id are neither equal
    // nor unequal. The line matching depends on this.
    bool operator!=(const Symbol& other) const { return id != other.id; }

    static bool isDoubleNode(int id)
        requires T::exposesDoubleNodeQueries
    {
        return isDoubleHeight<T>(id);
    }

    static SymbolType typeDoubleNode(int id)
        requires T::exposesDoubleNodeQueries
    {
        return isDoubleHeight<T>(id) ? upperHalfType<T>(id) : NORMAL;
    }

    int id = 0;
    SymbolType type = NORMAL;
};

// The window of one reel: rows 0 (top) to 3 and the strip position shown in row 0.
template <MachineTraits T>
struct SymbolReel {
    Symbol<T> symbols[kRowCount];
    int stop = 0;
};

}  // namespace vornhalt::slots
