#include "render_gl/framebuffer_readback.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace render_gl {

RgbImage readFramebuffer(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // RGBA with unsigned bytes is the read format every GL ES 2 context supports.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y) {
        // GL rows run bottom first.
        const std::uint8_t* source = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* target = image.at(0, y);
        for (int x = 0; x < width; ++x) {
            target[x * 3 + 0] = source[x * 4 + 0];
            target[x * 3 + 1] = source[x * 4 + 1];
            target[x * 3 + 2] = source[x * 4 + 2];
        }
    }
    return image;
}

}  // namespace render_gl
