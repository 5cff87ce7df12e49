// A text label: a bitmap-font text (a .fnt file) or a system-font text drawn with the built-in face.
#pragma once

#include "engine/bitmap_font_cache.h"
#include "engine/node.h"
#include "engine/render_command.h"
#include "engine/text_layout.h"

#include <string>
#include <vector>

namespace engine {


class Label : public Node {
public:
    // A maximum line width of 0 means none. A missing or broken font gives a logged error and a label that
    // keeps its text but draws nothing and measures 0 x 0, never null.
    static Label* createWithBMFont(const std::string& text, const std::string& fntFile, float maxLineWidth = 0.0f,
                                   TextHAlignment alignment = TextHAlignment::LEFT,
                                   const Vec2& imageOffset = Vec2::ZERO);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       TextHAlignment alignment = TextHAlignment::LEFT);


    // For subclasses; each sets the anchor (0.5, 0.5) and returns true, also when the font is missing.
    virtual bool initWithBMFont(const std::string& text, const std::string& fntFile, float maxLineWidth = 0.0f,
                                TextHAlignment alignment = TextHAlignment::LEFT,
                                const Vec2& imageOffset = Vec2::ZERO);
    virtual bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                    TextHAlignment alignment = TextHAlignment::LEFT);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Switches to another bitmap font; the text stays and is laid out again.
    void setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    // The .fnt file as given, or the system font's name.
    const std::string& getFontName() const { return fontName_; }
    float getSystemFontSize() const { return systemFontSize_; }

    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The glyphs as drawn, in the label's own space; their colour is the label's colour and opacity.
    const std::vector<GlyphQuad>& getGlyphQuads() const { return glyphs_; }
    int getLineCount() const { return lineCount_; }
    // A bitmap-font label whose font could not be loaded.
    bool isEmpty() const { return !systemFont_ && font_ == nullptr; }

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    void layOut();

    std::string text_;
    std::string fontName_;
    bool systemFont_ = false;
    float systemFontSize_ = 0.0f;
    Retained<BitmapFont> font_;
    Vec2 imageOffset_;
    float maxLineWidth_ = 0.0f;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<GlyphQuad> glyphs_;
    int lineCount_ = 0;
    // Characters missing from the font are reported once per label.
    bool reportedUnknown_ = false;
};

}  // namespace engine
