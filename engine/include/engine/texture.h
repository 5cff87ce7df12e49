// An image in memory: its size, premultiplied RGBA pixels, the key it is cached under, and a renderer slot.
#pragma once

#include "engine/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Whatever a renderer keeps for a texture (for example its GL name); destroyed with the texture.
class TextureAttachment {
public:
    virtual ~TextureAttachment() = default;
};

class Texture : public Ref {
public:
    // Four bytes per pixel, RGBA with premultiplied alpha, top row first. Fails on a size mismatch.
    bool init(const std::string& key, int width, int height, std::vector<std::uint8_t> premultipliedRgba);

    // The full path of the image file, or the name a test registered it under.
    const std::string& getKey() const { return key_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }

    TextureAttachment* getAttachment() const { return attachment_.get(); }
    void setAttachment(std::unique_ptr<TextureAttachment> attachment) { attachment_ = std::move(attachment); }

private:
    std::string key_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<TextureAttachment> attachment_;
};

}  // namespace engine
