/*
 * Rasterises the visible ASCII characters of one font file into grid textures, one texture for
 * each whole font pixel size asked for. A requested cell height is turned into a font size, which
 * is the key of the page map; a miss draws all the characters and uploads them at once. The
 * FreeType face is shared by all pages and set to a new size for each. Making and deleting pages
 * needs the renderer's GL context to be current.
 */
#include "system_font_atlas.h"

#include "engine/log.h"
#include "engine/system_font_face.h"
#include "engine/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render_gl {

namespace {

// The space is left out because it has no picture. That leaves 94 codes, which fill 6 rows of 16
// columns.
constexpr char32_t kFirstCode = U'!';
constexpr char32_t kLastCode = U'~';
constexpr char32_t kFallbackCode = U'?';
constexpr int kColumns = 16;
// Cell heights are rounded to pages of whole font pixels within these bounds.
constexpr int kSmallestFontPixels = 4;
constexpr int kLargestFontPixels = 160;

}  // namespace

// Starts with null handles, so it can be destroyed after any step of create() has failed. The face
// goes first, because closing the library also frees its faces and would leave this pointer
// dangling.
struct SystemFontAtlas::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~FreeType()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

std::unique_ptr<SystemFontAtlas> SystemFontAtlas::create()
{
    // The constructor is private, which std::make_unique cannot reach. On the early returns below,
    // the unique_ptr frees whatever was already opened.
    std::unique_ptr<SystemFontAtlas> atlas(new SystemFontAtlas());
    atlas->freeType_ = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&atlas->freeType_->library) != 0) {
        engine::log("GLRenderer: FreeType does not start; system-font labels stay blank");
        return nullptr;
    }
    if (FT_New_Face(atlas->freeType_->library, GAME_SYSTEM_FONT_FILE, 0, &atlas->freeType_->face) != 0) {
        engine::log("GLRenderer: the system font %s cannot be read; system-font labels stay blank",
                    GAME_SYSTEM_FONT_FILE);
        return nullptr;
    }
    return atlas;
}

SystemFontAtlas::~SystemFontAtlas()
{
    for (const auto& [size, page] : pages_) {
        glDeleteTextures(1, &page.texture);
    }
}

std::vector<char32_t> SystemFontAtlas::drawnCodes(std::string_view text)
{
    // Only whether a glyph has an area matters here, so any size serves. Codes outside ASCII stay
    // as they are; a page has no cell for them and offers its fallback.
    const engine::SystemFontFace face(1.0f);
    std::vector<char32_t> codes;
    for (const char32_t code : engine::decodeUtf8(text)) {
        if (code == U'\n') {
            continue;
        }
        const engine::GlyphMetrics* glyph = face.findGlyph(code);
        if (glyph != nullptr && glyph->source.size.width > 0.0f && glyph->source.size.height > 0.0f) {
            codes.push_back(code);
        }
    }
    return codes;
}

const SystemFontAtlas::Page& SystemFontAtlas::pageForCellHeight(float pixels)
{
    // With a line height of 1.2, a cell of 30 pixels gives font size 25, and so does one of 30.4.
    // Such close heights share a page instead of each making a texture.
    const int fontPixels = std::clamp(static_cast<int>(std::lround(pixels / engine::SystemFontFace::LINE_HEIGHT_PER_POINT)),
                                      kSmallestFontPixels, kLargestFontPixels);
    auto found = pages_.find(fontPixels);
    if (found == pages_.end()) {
        found = pages_.emplace(fontPixels, makePage(fontPixels)).first;
    }
    // Map entries do not move when others are added, so the reference stays good while further
    // pages are made.
    return found->second;
}

SystemFontAtlas::Page SystemFontAtlas::makePage(int fontPixels)
{
    FT_Face face = freeType_->face;
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(fontPixels));
    const int cellWidth =
        std::max(1, static_cast<int>(std::lround(fontPixels * engine::SystemFontFace::ADVANCE_PER_POINT)));
    const int cellHeight =
        std::max(1, static_cast<int>(std::lround(fontPixels * engine::SystemFontFace::LINE_HEIGHT_PER_POINT)));
    // The face's own line sits in the middle of the taller cell.
    const double ascender = static_cast<double>(face->size->metrics.ascender) / 64.0;
    // FreeType's metrics are in 64ths of a pixel, and the descender is negative below the
    // baseline, hence the sign.
    const double descender = static_cast<double>(-face->size->metrics.descender) / 64.0;
    // For example, a cell of 30 with ascender 23 and descender 6 has 1 pixel to spare: 0.5 + 23
    // rounds to a baseline 24 pixels below the cell's top.
    const int baseline = static_cast<int>(std::lround((cellHeight - ascender - descender) / 2.0 + ascender));

    const int codes = static_cast<int>(kLastCode - kFirstCode + 1);
    const int rows = (codes + kColumns - 1) / kColumns;
    const int width = cellWidth * kColumns;
    const int height = cellHeight * rows;
    // Zeroed, so pixels that no glyph covers stay fully transparent.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);

    Page page;
    for (char32_t code = kFirstCode; code <= kLastCode; ++code) {
        const int index = static_cast<int>(code - kFirstCode);
        // 'A' has index 32, which is column 0 of row 2.
        const int cellX = (index % kColumns) * cellWidth;
        const int cellY = (index / kColumns) * cellHeight;
        const float u0 = static_cast<float>(cellX) / static_cast<float>(width);
        const float u1 = static_cast<float>(cellX + cellWidth) / static_cast<float>(width);
        const float v0 = static_cast<float>(cellY) / static_cast<float>(height);
        const float v1 = static_cast<float>(cellY + cellHeight) / static_cast<float>(height);
        // Entered before the glyph is loaded, so a character that fails to load keeps a blank
        // cell. Rows run downwards, so v1 is the bottom edge.
        page.cells[code] = {engine::Vec2(u0, v1), engine::Vec2(u1, v1), engine::Vec2(u1, v0), engine::Vec2(u0, v0)};
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = cellX + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while y grows downwards, so it is
        // subtracted.
        const int top = cellY + baseline - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + static_cast<int>(column);
                const int y = top + static_cast<int>(row);
                // Inside its own cell only, so that no character bleeds into its neighbour.
                if (x < cellX || x >= cellX + cellWidth || y < cellY || y >= cellY + cellHeight) {
                    continue;
                }
                // Rows are pitch bytes apart, which may be more than the bitmap's width.
                const std::uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                // White with premultiplied coverage: the label's colour tints it.
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = coverage;
            }
        }
    }
    page.fallback = page.cells[kFallbackCode];

    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return page;
}

}  // namespace render_gl
