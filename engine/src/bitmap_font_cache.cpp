#include "engine/bitmap_font_cache.h"

#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture_cache.h"

namespace engine {

BitmapFont::BitmapFont(std::string path, BitmapFontData data, Texture* texture)
    : path_(std::move(path)), data_(std::move(data)), texture_(texture)
{
}

const GlyphMetrics* BitmapFont::findGlyph(char32_t code) const
{
    const auto found = data_.glyphs.find(code);
    return found != data_.glyphs.end() ? &found->second : nullptr;
}

float BitmapFont::kerning(char32_t first, char32_t second) const
{
    const auto found = data_.kernings.find(BitmapFontData::kerningKey(first, second));
    // A pair without an entry needs no adjustment, and order matters: the key is built from first,
    // then second.
    return found != data_.kernings.end() ? found->second : 0.0f;
}

BitmapFontCache* BitmapFontCache::getInstance()
{
    static BitmapFontCache* instance = [] {
        auto* created = new BitmapFontCache();
        registerResetHook([created] { created->removeAllFonts(); });
        return created;
    }();
    return instance;
}

BitmapFont* BitmapFontCache::getFont(const std::string& fntFile)
{
    const std::string path = FileUtils::getInstance()->findFullPath(fntFile);
    if (path.empty()) {
        log("bitmap font %s: not found", fntFile.c_str());
        return nullptr;
    }
    if (const auto cached = fonts_.find(path); cached != fonts_.end()) {
        return cached->second.get();
    }
    const auto text = FileUtils::readText(path);
    if (!text) {
        log("bitmap font %s: cannot be read", path.c_str());
        return nullptr;
    }
    std::string error;
    auto data = parseBitmapFont(*text, error);
    if (!data) {
        log("bitmap font %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    const std::string pagePath = path.substr(0, path.rfind('/') + 1) + data->pages[0];
    if (!FileUtils::isFileExist(pagePath)) {
        log("bitmap font %s: its page image %s is missing", path.c_str(), pagePath.c_str());
        return nullptr;
    }
    Texture* texture = TextureCache::getInstance()->addImage(pagePath);
    if (texture == nullptr) {
        log("bitmap font %s: its page image %s cannot be loaded", path.c_str(), pagePath.c_str());
        return nullptr;
    }
    for (const std::string& problem : data->problems) {
        log("bitmap font %s: %s left out", path.c_str(), problem.c_str());
    }
    auto font = Retained<BitmapFont>::adopt(new BitmapFont(path, std::move(*data), texture));
    return fonts_.emplace(path, std::move(font)).first->second.get();
}

void BitmapFontCache::removeAllFonts()
{
    fonts_.clear();
}

}  // namespace engine
