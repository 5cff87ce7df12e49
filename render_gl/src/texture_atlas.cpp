/*
 * Packs pictures into shared GL pages, so that draws of different pictures can keep one texture
 * bound. A placement passes through three steps: reserve() cuts a rectangle out of a page's free
 * list, framed() adds the repeated border, and the result is uploaded with the page bound. The
 * caller gets a region for mapping texture coordinates and a page id, which it hands back once
 * through release(). Pages are made on demand, each starting with a white block that whiteTexel()
 * counts on finding in the top left corner. Apart from the pure arithmetic, the methods need the
 * GL context to be current.
 */
#include "texture_atlas.h"

#include "engine/log.h"

#include <algorithm>
#include <cstddef>

namespace render_gl {

namespace {

// Pages of 8 MB: room for the pictures of a machine's screen but its backgrounds and symbol sheets. Wide,
// so that a row holds two of the bars and panels that span a screen.
constexpr int kPageWidth = 2048;
constexpr int kPageHeight = 1024;
// The copy of edge texels around each picture.
constexpr int kFrame = 1;
// The white block: one texel inside its frame.
constexpr int kWhiteSize = 1;

// The picture with its edge texels repeated once all around.
std::vector<std::uint8_t> framed(int width, int height, const std::uint8_t* pixels)
{
    const int framedWidth = width + 2 * kFrame;
    const int framedHeight = height + 2 * kFrame;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(framedWidth) * static_cast<std::size_t>(framedHeight) * 4);
    for (int y = 0; y < framedHeight; ++y) {
        // Clamping is what repeats the edges, corners included: for a width of 3, the framed
        // columns 0 to 4 read source columns 0, 0, 1, 2, 2.
        const int sourceY = std::clamp(y - kFrame, 0, height - 1);
        for (int x = 0; x < framedWidth; ++x) {
            const int sourceX = std::clamp(x - kFrame, 0, width - 1);
            const std::uint8_t* from = pixels + (static_cast<std::size_t>(sourceY) * width + sourceX) * 4;
            std::copy(from, from + 4, out.begin() + (static_cast<std::ptrdiff_t>(y) * framedWidth + x) * 4);
        }
    }
    return out;
}

}  // namespace

// After abandonTextures() the list is empty, so no GL call is made for a lost context.
TextureAtlas::~TextureAtlas()
{
    for (const std::unique_ptr<Page>& page : pages_) {
        glDeleteTextures(1, &page->texture);
    }
}

// Converts texels of a page to texture coordinates. It only divides, so it serves sizes as well as
// positions: a width of 512 becomes 0.25.
engine::Vec2 TextureAtlas::texCoordOf(float x, float y)
{
    return engine::Vec2(x / static_cast<float>(kPageWidth), y / static_cast<float>(kPageHeight));
}

TextureAtlas::Page* TextureAtlas::makePage()
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Testing the width is enough, as a page is less high than wide.
    if (largest < kPageWidth) {
        return nullptr;
    }
    auto page = std::make_unique<Page>();
    // Ids start at 1, because a texture slot takes page id 0 to mean a texture of its own.
    page->id = nextPageId_++;
    page->free.push_back(Area{0, 0, kPageWidth, kPageHeight});
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageWidth, kPageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    int x = 0;
    int y = 0;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const std::vector<std::uint8_t> whiteBlock = framed(kWhiteSize, kWhiteSize, white);
    // Must be the first reservation: on an empty page it lands at 0, 0. The 3 x 3 block leaves
    // free areas of 2045 x 1024 to its right and 3 x 1021 below it.
    reserve(*page, kWhiteSize + 2 * kFrame, kWhiteSize + 2 * kFrame, x, y);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, kWhiteSize + 2 * kFrame, kWhiteSize + 2 * kFrame, GL_RGBA,
                    GL_UNSIGNED_BYTE, whiteBlock.data());
    if (glGetError() != GL_NO_ERROR) {
        engine::log("GLRenderer: a texture page of %d x %d cannot be made", kPageWidth, kPageHeight);
        // The page is not in the list yet, and dropping its object would not delete the GL
        // texture.
        glDeleteTextures(1, &page->texture);
        return nullptr;
    }
    pages_.push_back(std::move(page));
    // The pointer outlives growth of the list, which holds the pages by unique_ptr.
    return pages_.back().get();
}

bool TextureAtlas::reserve(Page& page, int width, int height, int& x, int& y)
{
    // The free rectangle that the picture fills best, so that large rectangles stay for large pictures.
    auto best = page.free.end();
    long bestLeft = 0;
    for (auto area = page.free.begin(); area != page.free.end(); ++area) {
        // Can be negative for an area that is too small; the size test below rules those out.
        const long left = static_cast<long>(area->width) * area->height - static_cast<long>(width) * height;
        if (area->width >= width && area->height >= height && (best == page.free.end() || left < bestLeft)) {
            best = area;
            bestLeft = left;
        }
    }
    if (best == page.free.end()) {
        return false;
    }
    // Copied, since erasing invalidates the iterator.
    const Area taken = *best;
    page.free.erase(best);
    x = taken.x;
    y = taken.y;
    // The rest is cut in two along the picture's shorter leftover side, which keeps the larger piece whole.
    const int rightWidth = taken.width - width;
    const int belowHeight = taken.height - height;
    // A 100 x 50 picture in a 200 x 400 area leaves 100 beside it and 350 below, so the cut runs
    // across: the pieces are 100 x 50 and 200 x 350.
    const bool cutAcross = rightWidth < belowHeight;
    const Area right{taken.x + width, taken.y, rightWidth, cutAcross ? height : taken.height};
    const Area below{taken.x, taken.y + height, cutAcross ? taken.width : width, belowHeight};
    for (const Area& piece : {right, below}) {
        if (piece.width > 0 && piece.height > 0) {
            page.free.push_back(piece);
        }
    }
    return true;
}

bool TextureAtlas::place(int width, int height, const std::uint8_t* pixels, Placement& placement)
{
    const int framedWidth = width + 2 * kFrame;
    const int framedHeight = height + 2 * kFrame;
    // Larger pictures would leave too little room for the many small ones a page is for.
    const bool fits = framedWidth <= kPageWidth && framedHeight <= kPageHeight &&
                      static_cast<long>(width) * height <= static_cast<long>(kPageWidth) * kPageHeight / 4;
    // Empty pictures have to stop here, as framed() would clamp to an upper bound of -1. The
    // quarter is measured without the frame: 1024 x 512 just passes.
    if (width <= 0 || height <= 0 || !fits) {
        return false;
    }
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    for (const std::unique_ptr<Page>& candidate : pages_) {
        if (reserve(*candidate, framedWidth, framedHeight, x, y)) {
            page = candidate.get();
            break;
        }
    }
    if (page == nullptr) {
        page = makePage();
        if (page == nullptr || !reserve(*page, framedWidth, framedHeight, x, y)) {
            return false;
        }
    }
    const std::vector<std::uint8_t> picture = framed(width, height, pixels);
    // The page chosen may be an older one that is not bound.
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, framedWidth, framedHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    ++page->pictures;
    placement.pageId = page->id;
    placement.region.texture = page->texture;
    // The region leaves the frame out. A 100 x 50 picture reserved at 3, 0 starts at texel 4, 1,
    // and coordinate 1, 1 maps to texel 104, 51.
    placement.region.origin = texCoordOf(static_cast<float>(x + kFrame), static_cast<float>(y + kFrame));
    placement.region.scale = texCoordOf(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void TextureAtlas::release(std::uint32_t pageId)
{
    const auto found = std::find_if(pages_.begin(), pages_.end(),
                                    [pageId](const std::unique_ptr<Page>& page) { return page->id == pageId; });
    if (found == pages_.end()) {
        return;
    }
    Page& page = **found;
    // The white block is not counted, so it does not keep a page alive.
    if (--page.pictures == 0) {
        glDeleteTextures(1, &page.texture);
        pages_.erase(found);
    }
}

bool TextureAtlas::whiteTexel(GLuint preferred, GLuint& texture, engine::Vec2& texCoord)
{
    const auto found = std::find_if(pages_.begin(), pages_.end(), [preferred](const std::unique_ptr<Page>& page) {
        return page->texture == preferred;
    });
    // A preferred texture that is no page, such as 0 or a picture's own texture, falls back to the
    // first page.
    const Page* page = found != pages_.end() ? found->get() : (pages_.empty() ? makePage() : pages_.front().get());
    if (page == nullptr) {
        return false;
    }
    texture = page->texture;
    // Every page starts with the white block; its centre reads white through any filtering.
    texCoord = texCoordOf(kFrame + 0.5f * kWhiteSize, kFrame + 0.5f * kWhiteSize);
    return true;
}

}  // namespace render_gl
