/*
 * Holds the payline table and parses one line's text into a LineData appended to the caller's
 * list.
 */
#include "slots/common/Paylines.h"

#include "Util.h"
#include "engine/log.h"

namespace vornhalt::slots {

const std::array<const char*, kPaylineCount> kPaylineTexts = {
    "0,0,0,0,0", "3,3,3,3,3", "1,1,1,1,1", "2,2,2,2,2", "0,1,2,1,0",
    "3,2,1,2,3", "2,1,0,1,2", "1,2,3,2,1", "0,1,0,1,0", "3,2,3,2,3",
    "1,0,1,0,1", "2,3,2,3,2", "1,2,1,2,1", "2,1,2,1,2", "0,1,1,1,0",
    "3,2,2,2,3", "1,0,0,0,1", "2,3,3,3,2", "1,2,2,2,1", "2,1,1,1,2",
    "0,0,1,0,0", "3,3,2,3,3", "1,1,0,1,1", "2,2,3,2,2", "1,1,2,1,1",
    "2,2,1,2,2", "0,0,2,0,0", "3,3,1,3,3", "2,2,0,2,2", "1,1,3,1,1",
    "0,2,2,2,0", "3,1,1,1,3", "2,0,0,0,2", "1,3,3,3,1", "1,0,2,0,1",
    "2,3,1,3,2", "1,2,0,2,1", "2,1,3,1,2", "0,2,0,2,0", "3,1,3,1,3",
    "2,0,2,0,2", "1,3,1,3,1", "0,2,1,2,0", "3,1,2,1,3", "2,0,1,0,2",
    "1,3,2,3,1", "0,0,1,2,3", "3,3,2,1,0", "0,1,2,3,3", "3,2,1,0,0",
};

void pushLine(std::vector<LineData>& lines, const std::string& text)
{
    const std::vector<int> rows = Util::string2VecInt(text);
    // The loop below indexes five values, so a shorter text must leave first; it appends nothing,
    // and lines pushed later then sit one index lower.
    if (rows.size() < static_cast<std::size_t>(kReelCount)) {
        engine::log(">> payline \"%s\" has fewer than 5 rows, ignored", text.c_str());
        return;
    }
    LineData line;
    for (int reel = 0; reel < kReelCount; ++reel) {
        line.cells[reel] = rows[static_cast<std::size_t>(reel)];
    }
    lines.push_back(line);
}

}  // namespace vornhalt::slots
