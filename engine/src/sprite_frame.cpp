#include "engine/sprite_frame.h"

#include "engine/log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect)
{
    // A whole picture: nothing was trimmed, so the original size is the rect's own and the offset
    // is zero.
    return createWithInit<SpriteFrame>(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    return createWithInit<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize)
{
    if (texture == nullptr) {
        log("SpriteFrame: a frame needs a texture");
        return false;
    }
    if (rect.size.width < 0 || rect.size.height < 0 || originalSize.width < 0 || originalSize.height < 0) {
        log("SpriteFrame: a negative size");
        return false;
    }
    texture_.reset(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// The offset runs from the centre of the original to the centre of the trimmed part. An original
// of 100 x 80 with a rect of 60 x 40 and offset (5, -10) gives x = 20 + 5 = 25 and y = 20 - 10 =
// 10.
Rect SpriteFrame::getTrimmedRectInOriginal() const
{
    return Rect((originalSize_.width - rect_.size.width) / 2.0f + offset_.x,
                (originalSize_.height - rect_.size.height) / 2.0f + offset_.y, rect_.size.width, rect_.size.height);
}

}  // namespace engine
