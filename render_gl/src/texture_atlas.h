// Shared GL pages for the smaller engine textures, so that draws of different pictures keep one GL texture.
#pragma once

#include "engine/geometry.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace render_gl {

// Where an engine texture's picture lives in GL: a texture name and the part of it that holds the picture,
// as an offset and a scale of the texture coordinates the commands give (0 to 1 over the whole picture).
// A texture of its own keeps the defaults, which leave the coordinates exactly as they are.
struct TextureRegion {
    GLuint texture = 0;
    engine::Vec2 origin{0.0f, 0.0f};
    engine::Vec2 scale{1.0f, 1.0f};

    engine::Vec2 map(const engine::Vec2& texCoord) const
    {
        return engine::Vec2(origin.x + texCoord.x * scale.x, origin.y + texCoord.y * scale.y);
    }
};

// llvmpipe copies its whole fragment state (some 33 KB) into the frame whenever a draw's texture or blend
// differs from the last draw's, which costs far more than the draw itself; most pictures of a screen are
// small next to a page, so packing them into one or two pages saves most of those changes. Each picture is framed by a copy
// of its edge texels, so that linear filtering at its edge reads what clamping to its own edge would.
// A page also holds a white block that solid draws sample, so that they keep the page bound. Space is
// not reused inside a page: a page goes when the last picture in it goes.
class TextureAtlas {
public:
    TextureAtlas() = default;
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    struct Placement {
        TextureRegion region;
        // The page it is on, for release().
        std::uint32_t pageId = 0;
    };
    // Uploads premultiplied RGBA pixels (top row first) into a page; false when the picture takes more than
    // a quarter of a page (it gets a texture of its own) or no page can be made. Binds the page.
    bool place(int width, int height, const std::uint8_t* pixels, Placement& placement);
    // The picture placed on that page is gone.
    void release(std::uint32_t pageId);

    // The texture coordinate of white on the given texture when it is a page, else on the first page (made
    // when there is none); the texture to bind for it goes into texture. False when no page can be made.
    bool whiteTexel(GLuint preferred, GLuint& texture, engine::Vec2& texCoord);

    // Their context is gone: the pages are forgotten without deleting their GL textures.
    void abandonTextures() { pages_.clear(); }

private:
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Page {
        std::uint32_t id = 0;
        GLuint texture = 0;
        // What no picture covers, as rectangles that do not overlap.
        std::vector<Area> free;
        int pictures = 0;
    };

    Page* makePage();
    // A free spot of this size (framing included) on the page, top left; false when it is full.
    static bool reserve(Page& page, int width, int height, int& x, int& y);
    static engine::Vec2 texCoordOf(float x, float y);

    std::vector<std::unique_ptr<Page>> pages_;
    std::uint32_t nextPageId_ = 1;
};

}  // namespace render_gl
