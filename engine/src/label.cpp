/*
 * Turns a text and a font into glyph quads and gives them to the renderer. Creation and the
 * setters lead to layOut(), which rebuilds the quads, the line count and the content size
 * together. draw() only fills a command from that result, so a change to anything layOut() reads
 * must be followed by another layOut(). systemFont_ decides whether the glyphs come from the
 * bitmap font in font_ or from a face built from the font size.
 */
#include "engine/label.h"

#include "engine/bitmap_font_cache.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/system_font_face.h"

#include <algorithm>

namespace engine {

Label* Label::createWithBMFont(const std::string& text, const std::string& fntFile, float maxLineWidth,
                               TextHAlignment alignment, const Vec2& imageOffset)
{
    return createWith<Label>(
        [&](Label& label) { return label.initWithBMFont(text, fntFile, maxLineWidth, alignment, imageOffset); });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   TextHAlignment alignment)
{
    return createWith<Label>(
        [&](Label& label) { return label.initWithSystemFont(text, fontName, fontSize, alignment); });
}

// The result does not tell whether the font was found: only a failing Node::init() gives false.
bool Label::initWithBMFont(const std::string& text, const std::string& fntFile, float maxLineWidth,
                           TextHAlignment alignment, const Vec2& imageOffset)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    maxLineWidth_ = std::max(0.0f, maxLineWidth);
    alignment_ = alignment;
    // Comes last because it runs layOut(), which reads the text, width and alignment set above.
    setBMFontFilePath(fntFile, imageOffset);
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               TextHAlignment alignment)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    // Used for the log line and the draw command; layOut() builds the system face from the size
    // alone.
    fontName_ = fontName;
    systemFont_ = true;
    systemFontSize_ = std::max(0.0f, fontSize);
    alignment_ = alignment;
    layOut();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    layOut();
}

// Also turns a system font label into a bitmap font one. The offset is in texture pixels and
// shifts where every glyph is read from the image.
void Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset)
{
    font_.reset(BitmapFontCache::getInstance()->getFont(fntFile));
    fontName_ = fntFile;
    systemFont_ = false;
    imageOffset_ = imageOffset;
    layOut();
}

void Label::setMaxLineWidth(float width)
{
    maxLineWidth_ = std::max(0.0f, width);
    layOut();
}

void Label::setAlignment(TextHAlignment alignment)
{
    alignment_ = alignment;
    layOut();
}

void Label::layOut()
{
    glyphs_.clear();
    lineCount_ = 0;
    // The code below dereferences font_ for a bitmap font label and relies on this return to keep
    // out a label without a font.
    if (isEmpty()) {
        setContentSize(Size::ZERO);
        return;
    }
    // face may refer to this local object, so it must not be kept beyond this call.
    const SystemFontFace systemFace(systemFontSize_);
    const GlyphSource& face = systemFont_ ? static_cast<const GlyphSource&>(systemFace) : *font_;
    const TextLayout layout = layoutText(text_, face, maxLineWidth_, alignment_);
    // Logged once per label; a new text or font does not clear the flag.
    if (layout.skippedUnknown && !reportedUnknown_) {
        reportedUnknown_ = true;
        log("Label: characters missing from font %s skipped in \"%s\"", fontName_.c_str(), text_.c_str());
    }
    const Texture* texture = systemFont_ ? nullptr : font_->getTexture();
    // The lower bound of 1 keeps a texture of zero size from causing a division by zero below.
    const float textureWidth = texture != nullptr ? static_cast<float>(std::max(1, texture->getWidth())) : 1.0f;
    const float textureHeight = texture != nullptr ? static_cast<float>(std::max(1, texture->getHeight())) : 1.0f;
    glyphs_.reserve(layout.glyphs.size());
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Rect& q = placed.quad;
        GlyphQuad glyph;
        // Corners run from bottom left to bottom right, top right and top left. texCoords must
        // keep the same order, or the glyph appears twisted.
        glyph.corners = {Vec2(q.getMinX(), q.getMinY()), Vec2(q.getMaxX(), q.getMinY()),
                         Vec2(q.getMaxX(), q.getMaxY()), Vec2(q.getMinX(), q.getMaxY())};
        if (texture != nullptr) {
            // Source pixels become fractions of the texture: x from 32 to 48 with an offset of 64
            // in a texture 256 wide gives 96 / 256 = 0.375 and 112 / 256 = 0.4375. Image rows run
            // downwards, so the largest source y belongs to the bottom corners.
            const float left = (placed.source.getMinX() + imageOffset_.x) / textureWidth;
            const float right = (placed.source.getMaxX() + imageOffset_.x) / textureWidth;
            const float top = (placed.source.getMinY() + imageOffset_.y) / textureHeight;
            const float bottom = (placed.source.getMaxY() + imageOffset_.y) / textureHeight;
            glyph.texCoords = {Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)};
        }
        glyphs_.push_back(glyph);
    }
    lineCount_ = layout.lineCount;
    setContentSize(layout.size);
}

void Label::draw(Renderer* renderer, const Mat4& transform, std::uint32_t /*flags*/)
{
    // Also keeps the font_ access below from running for a label that layOut() found empty.
    if (glyphs_.empty()) {
        return;
    }
    LabelCommand command;
    command.globalZ = getGlobalZOrder();
    command.text = text_;
    command.font = fontName_;
    command.transform = transform;
    command.texture = systemFont_ ? nullptr : font_->getTexture();
    command.glyphs = glyphs_;
    // Colour, opacity and blending are read at each draw, so changing them needs no new layout.
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    command.blend = blend_;
    renderer->addCommand(command);
}

}  // namespace engine
