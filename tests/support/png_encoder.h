// Encodes pictures as PNG for the tests to write, load or look at.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// The PNG of a width x height picture given as straight-alpha RGBA bytes, rows from the top; empty when the
// pixels do not fill the picture or libpng fails.
std::vector<std::uint8_t> pngOf(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace testsupport
