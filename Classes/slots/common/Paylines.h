// The 50 paylines that every machine shares, as texts of the window row on each reel.
#pragma once

#include "slots/common/SlotRecords.h"

#include <array>
#include <string>
#include <vector>

namespace vornhalt::slots {

inline constexpr int kPaylineCount = 50;

// Line id to its text; digit r is the row (0 = top) the line passes on reel r. Odd lines mirror the even
// line before them.
extern const std::array<const char*, kPaylineCount> kPaylineTexts;

// Appends one payline read from its text (the first five values).
void pushLine(std::vector<LineData>& lines, const std::string& text);

}  // namespace vornhalt::slots
