/*
 * Draws the filled part of a sprite as a progress bar. The timer borrows the sprite's frame,
 * texture, colour and blending but places the quad with its own transform, so the sprite needs no
 * place in the scene. setSprite takes over the sprite's size, and draw cuts the part given by
 * getFill anew each time.
 */
#include "engine/progress_timer.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    return createWith<ProgressTimer>([&](ProgressTimer& timer) { return timer.initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    // Null is logged but still stored: the old sprite is dropped, the size becomes zero and draw
    // does nothing.
    if (sprite == nullptr) {
        log("ProgressTimer: the sprite is null");
    }
    sprite_.reset(sprite);
    setContentSize(sprite_ != nullptr ? sprite_->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage)
{
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, std::uint32_t /*flags*/)
{
    if (sprite_ == nullptr || sprite_->isEmpty()) {
        return;
    }
    const Size& size = sprite_->getContentSize();
    const BarFill fill = getFill();
    // The fill is given in fractions of the sprite: for a 200 by 50 sprite, x from 0 to 0.25 and y
    // from 0 to 1 give a part 50 by 50.
    const Rect part(fill.x.begin * size.width, fill.y.begin * size.height,
                    (fill.x.end - fill.x.begin) * size.width, (fill.y.end - fill.y.begin) * size.height);
    Corners corners;
    QuadCommand quad;
    // False when the part shows no pixels, for instance at zero width.
    if (!sprite_->computeQuad(part, corners, quad.texCoords)) {
        return;
    }
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3 corner = transform.transformPoint3(corners[i]);
        quad.corners[i] = Vec2(corner.x, corner.y);
        quad.depths[i] = corner.z;
    }
    quad.globalZ = getGlobalZOrder();
    quad.texture = sprite_->getTexture();
    quad.textureKey = sprite_->getTexture()->getKey();
    quad.frameName = sprite_->getFrameName();
    const Color3B own = getDisplayedColor();
    const Color3B& tint = sprite_->getColor();
    // Both tints multiply, with 255 as neutral: 200 and 128 give 200 * 128 / 255 = 100.
    quad.color = Color4B(static_cast<std::uint8_t>(tint.r * own.r / 255), static_cast<std::uint8_t>(tint.g * own.g / 255),
                         static_cast<std::uint8_t>(tint.b * own.b / 255),
                         static_cast<std::uint8_t>(sprite_->getOpacity() * getDisplayedOpacity() / 255));
    quad.blend = sprite_->getBlendFunc();
    renderer->addCommand(quad);
}

}  // namespace engine
