// Triangles of draw-node segments: a band between the two points and a half disc at each end.
#pragma once

#include "render_gl/gl_renderer.h"

#include "engine/mat4.h"
#include "engine/render_command.h"

#include <vector>

namespace render_gl {

// Appends the segment's triangles, mapped by the transform, in the given colour (already in vertex form).
// A segment whose ends coincide is a disc; one without radius draws nothing.
void appendSegmentTriangles(const engine::Segment& segment, const engine::Mat4& transform, const Vertex& color,
                            std::vector<Vertex>& triangles);

}  // namespace render_gl
