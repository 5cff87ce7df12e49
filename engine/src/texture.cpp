/*
 * Takes over a ready pixel buffer, but only if it holds exactly four bytes a pixel: 2 x 3 needs
 * 24. A refusal leaves the texture's fields as they were.
 */
#include "engine/texture.h"

#include "engine/log.h"

namespace engine {

bool Texture::init(const std::string& key, int width, int height, std::vector<std::uint8_t> premultipliedRgba)
{
    if (width < 0 || height < 0 ||
        premultipliedRgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log("texture %s: %zu bytes do not make %d x %d RGBA pixels", key.c_str(), premultipliedRgba.size(), width,
            height);
        return false;
    }
    key_ = key;
    width_ = width;
    height_ = height;
    pixels_ = std::move(premultipliedRgba);
    return true;
}

}  // namespace engine
