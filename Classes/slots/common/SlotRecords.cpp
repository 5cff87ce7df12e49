/*
 * Writes a result window's symbol ids to the log and changes nothing.
 */
#include "slots/common/SlotRecords.h"

#include "engine/log.h"

namespace vornhalt::slots {

void _window::print()
{
    engine::log("*********slot display***********");
    for (int row = 0; row < kRowCount; ++row) {
        const int* ids = rows[row].cells;
        // The five ids are spelled out, so this line must change with kReelCount.
        engine::log("row %d: %d,%d,%d,%d,%d", row, ids[0], ids[1], ids[2], ids[3], ids[4]);
    }
}

}  // namespace vornhalt::slots
