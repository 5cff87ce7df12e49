// The string forms that property lists give points, sizes and rects: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
#pragma once

#include "engine/geometry.h"

#include <optional>
#include <string_view>

namespace engine {

// Blanks are allowed around every part; anything else, or a number that is not finite, makes the result empty.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace engine
