// Where the reels, their cells and their clip stand in the 960 x 640 layout, the same on every machine.
#pragma once

#include "slots/common/SlotRecords.h"

#include "engine/geometry.h"

namespace vornhalt::slots {

inline constexpr float kCellWidth = 131.0f;
inline constexpr float kCellHeight = 112.0f;
inline constexpr float kReelGap = 5.0f;
// The lower left corner of reel 0 at rest, in the machine layer.
inline constexpr float kFirstReelX = 142.0f;
inline constexpr float kReelRestY = 120.0f;
inline constexpr float kWindowHeight = kCellHeight * kRowCount;
inline constexpr float kWindowTop = kReelRestY + kWindowHeight;
// Items stand on the middle line of their column.
inline constexpr float kColumnMiddle = kCellWidth / 2.0f;
// The cell positions a reel keeps: its four window cells, the one above and three more.
inline constexpr int kCellPositionCount = 8;

constexpr engine::Vec2 reelPosition(int reel)
{
    return {kFirstReelX + (kCellWidth + kReelGap) * static_cast<float>(reel), kReelRestY};
}

// The centre of cell k of a reel, in the reel's own space: k = 0 is the bottom window row.
constexpr engine::Vec2 cellPosition(int k)
{
    return {kColumnMiddle, (static_cast<float>(k) + 0.5f) * kCellHeight};
}

// The design-unit rectangle a reel clips its items to. Only x follows the reel; y and height stay those of
// a reel at rest, so that a rising or dipping column moves behind a fixed window.
constexpr engine::Rect reelClipRect(float reelX, float offsetX, float offsetY)
{
    return {reelX + offsetX, offsetY + kReelRestY, kCellWidth, kWindowHeight};
}

}  // namespace vornhalt::slots
