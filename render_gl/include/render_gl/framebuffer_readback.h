// Reads the bound framebuffer of the current GL context back into memory, for screenshots.
#pragma once

#include "render_gl/rgb_image.h"

namespace render_gl {

// The lower-left width x height pixels of the bound framebuffer, turned so that the top row comes first.
RgbImage readFramebuffer(int width, int height);

}  // namespace render_gl
