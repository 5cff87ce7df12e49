// Where two pictures of one scene differ, told against a rectangle of window pixels: what a node drew, found
// by drawing the scene with and without it.
#pragma once

#include "render_gl/rgb_image.h"

#include <ostream>

namespace view_test {

// Window pixels as GL counts them: x from the left, y from the bottom row.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    int area() const { return width * height; }
    bool operator==(const PixelRect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PixelRect& rect);

// The smallest rectangle holding both; an empty one adds nothing.
PixelRect united(const PixelRect& first, const PixelRect& second);

struct FrameDifference {
    // Pixels with any channel changed, inside and outside the rectangle.
    int inside = 0;
    int outside = 0;
    // The smallest rectangle holding every changed pixel; empty when none changed.
    PixelRect bounds;
    // The first changed pixel outside the rectangle (bottom row first), for the failure message.
    int firstOutsideX = -1;
    int firstOutsideY = -1;
};

// The pictures must be of one size.
FrameDifference differenceAround(const render_gl::RgbImage& first, const render_gl::RgbImage& second,
                                 const PixelRect& rect);

}  // namespace view_test
