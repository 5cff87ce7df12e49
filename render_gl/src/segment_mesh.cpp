/*
 * Turns a thick line segment into a plain triangle list appended to the caller's vector. The shape
 * is worked out in the segment's own coordinates and each corner is transformed as it becomes a
 * vertex, so a scale or shear also distorts the width and the round ends. An ordinary segment adds
 * 102 vertices, 6 for the band and 48 for each cap; a disc adds 96.
 */
#include "segment_mesh.h"

#include <cmath>
#include <numbers>

namespace render_gl {

namespace {

// Steps of each half disc: smooth for the radii of lines on screen.
constexpr int kCapSteps = 16;

// Copies the whole template first, so whatever a vertex holds besides its position comes from
// color.
Vertex place(const engine::Mat4& transform, const engine::Vec2& point, const Vertex& color)
{
    Vertex vertex = color;
    const engine::Vec3 world = transform.transformPoint3(point);
    vertex.x = world.x;
    vertex.y = world.y;
    vertex.z = world.z;
    return vertex;
}

// The half disc around centre on the side of direction (dx, dy), as a fan of triangles.
void appendCap(const engine::Vec2& centre, float dx, float dy, float radius, const engine::Mat4& transform,
               const Vertex& color, std::vector<Vertex>& triangles)
{
    // Starts a quarter turn before the direction, so that the half turn is centred on it:
    // direction (1, 0) sweeps from -90 to 90 degrees.
    const float start = std::atan2(dy, dx) - static_cast<float>(std::numbers::pi) / 2.0f;
    const Vertex middle = place(transform, centre, color);
    engine::Vec2 previous(centre.x + radius * std::cos(start), centre.y + radius * std::sin(start));
    for (int step = 1; step <= kCapSteps; ++step) {
        const float angle = start + static_cast<float>(std::numbers::pi) * static_cast<float>(step) / kCapSteps;
        const engine::Vec2 next(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        triangles.push_back(middle);
        triangles.push_back(place(transform, previous, color));
        triangles.push_back(place(transform, next, color));
        previous = next;
    }
}

}  // namespace

void appendSegmentTriangles(const engine::Segment& segment, const engine::Mat4& transform, const Vertex& color,
                            std::vector<Vertex>& triangles)
{
    const float radius = segment.radius;
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 0.0f)) {
        return;
    }
    const engine::Vec2& from = segment.from;
    const engine::Vec2& to = segment.to;
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Dividing by this length would give NaN directions, so two opposite half discs form the full
    // disc instead.
    if (length == 0.0f) {
        appendCap(from, 1.0f, 0.0f, radius, transform, color, triangles);
        appendCap(from, -1.0f, 0.0f, radius, transform, color, triangles);
        return;
    }
    const float dx = (to.x - from.x) / length;
    const float dy = (to.y - from.y) / length;
    // The band's sides, one radius to the left and to the right of the line.
    const engine::Vec2 side(-dy * radius, dx * radius);
    const Vertex fromLeft = place(transform, from + side, color);
    const Vertex fromRight = place(transform, from - side, color);
    const Vertex toLeft = place(transform, to + side, color);
    const Vertex toRight = place(transform, to - side, color);
    // Two triangles sharing the diagonal from fromRight to toLeft.
    triangles.insert(triangles.end(), {fromRight, toRight, toLeft, fromRight, toLeft, fromLeft});
    appendCap(from, -dx, -dy, radius, transform, color, triangles);
    appendCap(to, dx, dy, radius, transform, color, triangles);
}

}  // namespace render_gl
