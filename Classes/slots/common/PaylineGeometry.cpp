/*
 * Turns a payline's rows into layer-space points, one per reel, and makes random line colours.
 */
#include "slots/common/PaylineGeometry.h"

#include "Util.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vornhalt::slots {

namespace {

constexpr float kHalfCell = kCellHeight / 2.0f;
constexpr float kRaise = 27.0f;
constexpr long kChannelValues = 255;

std::uint8_t drawChannel()
{
    // Each draw advances the lrand48 sequence that drawBelow also uses, so a colour moves later
    // random results on by three.
    return static_cast<std::uint8_t>(lrand48() % kChannelValues);
}

}  // namespace

LinePoint linePointOf(const engine::Color4B& color, const LineData& line, const std::string& offsets, bool raise)
{
    const std::vector<float> shifts = Util::string2VecFt(offsets);
    LinePoint drawn;
    drawn.color = color;
    // A negative count gives no points, and one above kReelCount is cut to it.
    const int reels = std::clamp(line.count, 0, kReelCount);
    for (int i = 0; i < reels; ++i) {
        const float shift = static_cast<std::size_t>(i) < shifts.size() ? shifts[static_cast<std::size_t>(i)] : 0.0f;
        const float x = (static_cast<float>(i) + 0.5f) * kCellWidth + kFirstReelX + kReelGap * static_cast<float>(i);
        // Here y grows upward: row 0 gives 568 - 56 = 512 with shift 0, and 456, the cell's lower
        // edge, with shift 1.
        const float y = kWindowTop - (kHalfCell * (shift + 1.0f) + kCellHeight * static_cast<float>(line.cells[i]));
        drawn.points.emplace_back(x, raise ? y + kRaise : y);
    }
    return drawn;
}

engine::Color4B drawLineColor()
{
    const std::uint8_t red = drawChannel();
    const std::uint8_t green = drawChannel();
    const std::uint8_t blue = drawChannel();
    return {red, green, blue, 255};
}

}  // namespace vornhalt::slots
