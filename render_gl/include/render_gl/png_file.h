// Frame pictures as PNG files: screenshots written by the runner and the golden images of the tests.
#pragma once

#include "render_gl/rgb_image.h"

#include <optional>
#include <string>

namespace render_gl {

// An 8-bit RGB PNG. False, with a log line, when the file cannot be written.
bool writePng(const RgbImage& image, const std::string& path);
// Any PNG, as RGB (an alpha channel composited onto black). Empty, with a log line, when the file is missing or broken.
std::optional<RgbImage> readPng(const std::string& path);

}  // namespace render_gl
