// The pictures of system-font labels: the built-in face's characters rasterised with FreeType into a texture.
#pragma once

#include "engine/geometry.h"
#include "engine/render_command.h"

#include <GLES2/gl2.h>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace render_gl {

// System-font labels lay out every visible character in a cell of 0.6 by 1.2 times the font size; this
// fills such cells with the characters of DejaVu Sans Mono, whose advance is that 0.6. Printable ASCII is
// drawn as itself, anything else as "?".
class SystemFontAtlas {
public:
    // Null, with a log line, when FreeType or the font file is missing.
    static std::unique_ptr<SystemFontAtlas> create();
    ~SystemFontAtlas();
    SystemFontAtlas(const SystemFontAtlas&) = delete;
    SystemFontAtlas& operator=(const SystemFontAtlas&) = delete;

    struct Page {
        GLuint texture = 0;
        // Texture coordinates of each character's cell (bottom left, bottom right, top right, top left).
        std::map<char32_t, engine::Corners> cells;
        engine::Corners fallback{};
    };
    // The characters rasterised for cells of about this many pixels high (made on first use, then kept).
    const Page& pageForCellHeight(float pixels);

    // Their context is gone: the pages are forgotten without deleting their GL textures.
    void abandonTextures() { pages_.clear(); }

    // The codes of a label's text that have a cell, in the order of its glyph quads.
    static std::vector<char32_t> drawnCodes(std::string_view text);

private:
    struct FreeType;
    SystemFontAtlas() = default;
    Page makePage(int fontPixels);

    std::unique_ptr<FreeType> freeType_;
    std::map<int, Page> pages_;
};

}  // namespace render_gl
