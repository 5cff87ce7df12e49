// The projection of a frame: design points, with the depth an orbit turn gives them, to GL clip space.
#pragma once

#include "engine/geometry.h"
#include "engine/mat4.h"

namespace render_gl {

// A perspective view of the design area from in front of its centre, with a vertical field of view of 60°,
// placed so that the plane z = 0 lands exactly on the viewport (pixels of the frame, origin bottom left):
// flat nodes look as they would in a plain 2D projection, and nodes turned in 3D show their depth.
engine::Mat4 designToClip(const engine::Size& designSize, const engine::Rect& viewport, const engine::Size& frameSize);

// How far in front of the design plane the eye is: half the design height over tan(30°).
float eyeDistance(const engine::Size& designSize);

}  // namespace render_gl
