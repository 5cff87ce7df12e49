// A payline as a drawable polyline through the centres of its cells, with its colour.
#pragma once

#include "slots/common/ReelGeometry.h"
#include "slots/common/SlotRecords.h"

#include "engine/color.h"
#include "engine/geometry.h"

#include <string>
#include <vector>

namespace vornhalt::slots {

struct LinePoint {
    // One point per reel, reel 0 first, in the machine layer's space.
    std::vector<engine::Vec2> points;
    engine::Color4B color;
};

// The polyline of a payline: on reel i, row r (0 = top) shifted down by offset o half cells (the offsets
// text holds one value per reel; a missing one is 0), 27 higher when raised.
LinePoint linePointOf(const engine::Color4B& color, const LineData& line, const std::string& offsets, bool raise);

// An opaque colour of three draws (red, green, blue), each 0 to 254.
engine::Color4B drawLineColor();

}  // namespace vornhalt::slots
