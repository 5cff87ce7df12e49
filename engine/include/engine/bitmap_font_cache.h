// Bitmap fonts ready to draw (descriptor and page texture), loaded once per file and shared by labels.
#pragma once

#include "engine/bitmap_font.h"
#include "engine/ref.h"
#include "engine/texture.h"

#include <map>
#include <string>

namespace engine {

class BitmapFont : public Ref, public GlyphSource {
public:
    const BitmapFontData& getData() const { return data_; }
    // Page 0's image.
    Texture* getTexture() const { return texture_.get(); }
    // The .fnt file's full path.
    const std::string& getPath() const { return path_; }

    const GlyphMetrics* findGlyph(char32_t code) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const override { return data_.lineHeight; }

private:
    friend class BitmapFontCache;
    BitmapFont(std::string path, BitmapFontData data, Texture* texture);

    std::string path_;
    BitmapFontData data_;
    Retained<Texture> texture_;
};

class BitmapFontCache {
public:
    static BitmapFontCache* getInstance();

    // The font of a .fnt file found through the search paths, read once per full path; its page image lies
    // next to it. A missing or broken file, or a missing page image, is a logged error and null.
    BitmapFont* getFont(const std::string& fntFile);
    void removeAllFonts();

private:
    BitmapFontCache() = default;

    std::map<std::string, Retained<BitmapFont>> fonts_;
};

}  // namespace engine
