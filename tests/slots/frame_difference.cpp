/*
 * Compares two equally large pictures pixel by pixel and sorts the changed pixels into those
 * inside and outside a given rectangle. The same pass gathers the smallest rectangle around all
 * changes. Rectangles count y from the bottom, while picture rows are addressed from the top.
 */
#include "frame_difference.h"

#include <algorithm>
#include <cstdint>

namespace view_test {

std::ostream& operator<<(std::ostream& out, const PixelRect& rect)
{
    return out << "{" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << "}";
}

PixelRect united(const PixelRect& first, const PixelRect& second)
{
    // An empty rectangle still has a position, often 0, 0, which would stretch the result.
    if (first.area() == 0) {
        return second;
    }
    if (second.area() == 0) {
        return first;
    }
    const int left = std::min(first.x, second.x);
    const int bottom = std::min(first.y, second.y);
    const int right = std::max(first.x + first.width, second.x + second.width);
    const int top = std::max(first.y + first.height, second.y + second.height);
    return {left, bottom, right - left, top - bottom};
}

FrameDifference differenceAround(const render_gl::RgbImage& first, const render_gl::RgbImage& second,
                                 const PixelRect& rect)
{
    FrameDifference difference;
    // Starts inside out, so the first changed pixel sets all four edges; right stays -1 if nothing
    // differs.
    int left = first.width;
    int bottom = first.height;
    int right = -1;
    int top = -1;
    for (int y = 0; y < first.height; ++y) {
        const int row = first.height - 1 - y;
        for (int x = 0; x < first.width; ++x) {
            const std::uint8_t* a = first.at(x, row);
            const std::uint8_t* b = second.at(x, row);
            if (std::equal(a, a + 3, b)) {
                continue;
            }
            if (rect.contains(x, y)) {
                // The outside count rises within the condition, so only its first pixel is
                // recorded.
                ++difference.inside;
            } else if (difference.outside++ == 0) {
                difference.firstOutsideX = x;
                difference.firstOutsideY = y;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    if (right >= 0) {
        // Both edges are inclusive, hence the + 1: one changed pixel gives 1 x 1.
        difference.bounds = {left, bottom, right - left + 1, top - bottom + 1};
    }
    return difference;
}

}  // namespace view_test
