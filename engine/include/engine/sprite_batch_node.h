// A sprite batch: a node whose children are sprites of its one texture, drawn together in one batch.
#pragma once

#include "engine/node.h"
#include "engine/render_command.h"
#include "engine/texture.h"

#include <cstddef>
#include <string>

namespace engine {


class SpriteBatchNode : public Node {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 29;

    // A missing image gives a logged error and a batch without a texture, never null.
    static SpriteBatchNode* create(const std::string& imageFile, std::size_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture* texture, std::size_t capacity = DEFAULT_CAPACITY);

    ~SpriteBatchNode() override;
    bool initWithFile(const std::string& imageFile, std::size_t capacity);
    bool initWithTexture(Texture* texture, std::size_t capacity);

    Texture* getTexture() const { return texture_.get(); }
    // Room for this many sprites; it grows when more are added.
    std::size_t getCapacity() const { return capacity_; }

    // Applies to every sprite in the batch, so that they go out in one draw.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Only sprites of the batch's texture are taken (and empty sprites, which draw nothing, so that a missing
    // frame does not also lose its node); anything else is a logged no-op.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

private:
    Retained<Texture> texture_;
    std::size_t capacity_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
