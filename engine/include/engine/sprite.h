// A sprite: a node that draws one textured quad of a sprite frame, tinted by its colour and opacity.
#pragma once

#include "engine/node.h"
#include "engine/render_command.h"
#include "engine/sprite_frame.h"

#include <string>

namespace engine {

class SpriteBatchNode;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite: no picture, size 0 x 0.
    static Sprite* create();
    // A missing image or frame gives a logged error and an empty sprite, never null.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The whole texture.
    static Sprite* createWithTexture(Texture* texture);


    // For subclasses. Each sets the anchor (0.5, 0.5) and returns true, also when the picture is missing.
    bool init() override;
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture* texture);

    // Replacing the frame sets the content size to the frame's original size. A missing name or a null frame
    // is a logged no-op.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame != nullptr && frame == frame_; }
    // The frame's name, or the image file's name as given; what the renderer records.
    const std::string& getFrameName() const { return frameName_; }
    Texture* getTexture() const { return frame_ != nullptr ? frame_->getTexture() : nullptr; }
    // No picture: nothing is drawn.
    bool isEmpty() const { return frame_ == nullptr; }

    // One / one-minus-source-alpha by default; additive (one / one) for glows. Inside a batch the batch's
    // blend applies.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The quad of the picture inside part (a rect in the sprite's own space, like its content rect):
    // corners bottom left, bottom right, top right, top left in the sprite's space, with their texture
    // coordinates. A trimmed frame covers only its trimmed rect, a rotated one permutes the coordinates.
    // False when nothing of the picture lies inside part.
    bool computeQuad(const Rect& part, Corners& corners, Corners& texCoords) const;

    // A hook for subclasses that track a dirty flag of their own. The engine keeps no such state (every draw
    // makes its quad afresh) and never calls it, so an override need not call this base.
    virtual void setDirty(bool dirty);

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    friend class SpriteBatchNode;
    void showFrame(SpriteFrame* frame, const std::string& name);

    Retained<SpriteFrame> frame_;
    std::string frameName_;
    // The whole picture's quad in the sprite's space, made when the frame changes.
    bool hasQuad_ = false;
    Corners quadCorners_{};
    Corners quadTexCoords_{};
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    // The batch while this sprite is its child.
    const SpriteBatchNode* batch_ = nullptr;
};

}  // namespace engine
