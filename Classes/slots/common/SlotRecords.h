// The machine-independent records of the slot math: the symbol kind, a line of five cells and the window.
#pragma once

namespace vornhalt::slots {

inline constexpr int kReelCount = 5;
inline constexpr int kRowCount = 4;

// The kind of a symbol. No other value occurs.
enum SymbolType : int { NORMAL = 1, WILD = 2 };

// Five cells, one per reel: a payline (row per reel), a window row (id per reel) or a win mask (1 per
// paying reel).
struct LineData {
    int count = kReelCount;
    int cells[kReelCount] = {};
};

// The 4 x 5 window of a spin result: symbol ids only (no types) and the stop of each reel.
struct _window {
    int count = kRowCount;
    LineData rows[kRowCount];
    int stops[kReelCount] = {};

    // Logs a header line and then the ids of rows 0 to 3, always 4 rows of 5.
    void print();
};

}  // namespace vornhalt::slots
