// A sprite frame: a texture, the rect of the picture in it, whether it is stored turned, and how the
// trimmed picture sits in its original size.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

#include <string>

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole rect, upright and untrimmed.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // rect: where the trimmed picture lies in the texture, in pixels from the top left, with the picture's
    // upright size (a rotated frame occupies rect's height across and its width down, turned a quarter
    // clockwise). offset: from the original's centre to the trimmed picture's centre, y up.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // Where the trimmed picture lies within the original size, y up.
    Rect getTrimmedRectInOriginal() const;

    // The name it was first registered under in the frame cache; empty until then.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    Retained<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
