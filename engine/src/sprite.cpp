/*
 * Shows one sprite frame as a textured quad. The ways to create or change a sprite end in
 * showFrame, which stores the frame and computes the quad once; draw then only transforms and
 * submits it. A missing image or frame is no failure: the sprite exists but draws nothing.
 * computeQuad also serves callers that want just a part of the picture.
 */
#include "engine/sprite.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

#include <algorithm>

namespace engine {

Sprite* Sprite::create()
{
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& imageFile)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(imageFile); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

bool Sprite::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile)
{
    // The qualified call runs this class's init even if a subclass overrides it.
    if (!Sprite::init()) {
        return false;
    }
    const std::string fullPath = FileUtils::getInstance()->findFullPath(imageFile);
    if (fullPath.empty()) {
        log("Sprite: image %s not found", imageFile.c_str());
        // Still true, so the caller gets an empty sprite instead of null and can give it a frame
        // later.
        return true;
    }
    Texture* texture = TextureCache::getInstance()->addImage(fullPath);
    if (texture == nullptr) {
        return true;
    }
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getWidth()),
                                          static_cast<float>(texture->getHeight())));
    if (frame != nullptr) {
        // The file name as passed in becomes the frame name, not the full path.
        showFrame(frame, imageFile);
    }
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    if (!Sprite::init()) {
        return false;
    }
    setSpriteFrame(frameName);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!Sprite::init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture)
{
    if (!Sprite::init()) {
        return false;
    }
    if (texture == nullptr) {
        log("Sprite: no texture");
        return true;
    }
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getWidth()),
                                          static_cast<float>(texture->getHeight())));
    if (frame != nullptr) {
        // A bare texture has no name to report, so the frame name stays empty.
        showFrame(frame, std::string());
    }
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    // Null leaves the frame shown so far in place, as does an unknown name in the overload below.
    if (frame == nullptr) {
        log("Sprite: no sprite frame");
        return;
    }
    showFrame(frame, frame->getName());
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        log("Sprite: sprite frame %s not found", frameName.c_str());
        return;
    }
    showFrame(frame, frameName);
}

void Sprite::showFrame(SpriteFrame* frame, const std::string& name)
{
    // Stored first, because computeQuad reads frame_.
    frame_.reset(frame);
    frameName_ = name;
    // The size is that of the untrimmed picture, so frames with different trimming keep the same
    // layout.
    setContentSize(frame->getOriginalSize());
    hasQuad_ = computeQuad(Rect(Vec2::ZERO, frame->getOriginalSize()), quadCorners_, quadTexCoords_);
}

// Cuts part, given in the untrimmed picture's coordinates, down to the pixels that are stored, and
// finds the matching texture coordinates. Returns false, with both outputs untouched, if there is
// no frame or nothing is left.
bool Sprite::computeQuad(const Rect& part, Corners& corners, Corners& texCoords) const
{
    if (frame_ == nullptr) {
        return false;
    }
    const Rect trimmed = frame_->getTrimmedRectInOriginal();
    // The overlap of both rects: stored pixels from x 10 to 90 and a part from 0 to 50 leave 10 to
    // 50.
    const float left = std::max(part.getMinX(), trimmed.getMinX());
    const float right = std::min(part.getMaxX(), trimmed.getMaxX());
    const float bottom = std::max(part.getMinY(), trimmed.getMinY());
    const float top = std::min(part.getMaxY(), trimmed.getMaxY());
    // Past this test the trimmed rect has a width and height above zero, so the divisions below
    // are sound. Written as a negation, it also turns away NaN.
    if (!(right > left && top > bottom)) {
        return false;
    }
    // Counter-clockwise from the bottom left; texCoords uses the same order, index by index.
    corners = {Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)};

    const Texture* texture = frame_->getTexture();
    // At least 1, to avoid dividing by zero.
    const float textureWidth = static_cast<float>(std::max(1, texture->getWidth()));
    const float textureHeight = static_cast<float>(std::max(1, texture->getHeight()));
    // The size is that of the upright picture even for a rotated frame, which therefore covers
    // size.height across and size.width down in the texture.
    const Rect& rect = frame_->getRect();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Where the corner lies in the upright picture: 0 to 1, x to the right, y up.
        const float fx = (corners[i].x - trimmed.getMinX()) / trimmed.size.width;
        const float fy = (corners[i].y - trimmed.getMinY()) / trimmed.size.height;
        // Stored a quarter turn clockwise, the picture's left edge runs along the top of its rect and its
        // bottom edge down the rect's left side.
        const float px = frame_->isRotated() ? rect.origin.x + fy * rect.size.height
                                             : rect.origin.x + fx * rect.size.width;
        const float py = frame_->isRotated() ? rect.origin.y + fx * rect.size.width
                                             : rect.origin.y + (1.0f - fy) * rect.size.height;
        // Scales pixels to 0 to 1. In the example above, with an upright rect at x 100 that is 80
        // wide, the right corner has fx 0.5 and px 140; a texture 512 wide gives 140 / 512. The y
        // axis is flipped, as texture rows count downwards.
        texCoords[i] = Vec2(px / textureWidth, py / textureHeight);
    }
    return true;
}

// Nothing to mark: showFrame rebuilds the quad whenever the frame changes, and draw applies the
// current transform each time.
void Sprite::setDirty(bool /*dirty*/) {}

void Sprite::draw(Renderer* renderer, const Mat4& transform, std::uint32_t /*flags*/)
{
    // hasQuad_ is set only with a frame in place, so frame_ can be used below without a null test.
    if (!hasQuad_) {
        return;
    }
    QuadCommand quad;
    for (std::size_t i = 0; i < quadCorners_.size(); ++i) {
        const Vec3 corner = transform.transformPoint3(quadCorners_[i]);
        quad.corners[i] = Vec2(corner.x, corner.y);
        quad.depths[i] = corner.z;
    }
    quad.texCoords = quadTexCoords_;
    quad.globalZ = getGlobalZOrder();
    quad.texture = frame_->getTexture();
    quad.textureKey = frame_->getTexture()->getKey();
    quad.frameName = frameName_;
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    // Within a batch, the batch's blending replaces the sprite's own.
    quad.blend = batch_ != nullptr ? batch_->getBlendFunc() : blend_;
    renderer->addCommand(quad);
}

}  // namespace engine
