#include "engine/sprite_batch_node.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

#include <algorithm>

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, std::size_t capacity)
{
    return createWith<SpriteBatchNode>([&](SpriteBatchNode& batch) { return batch.initWithFile(imageFile, capacity); });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, std::size_t capacity)
{
    return createWith<SpriteBatchNode>(
        [&](SpriteBatchNode& batch) { return batch.initWithTexture(texture, capacity); });
}

SpriteBatchNode::~SpriteBatchNode()
{
    for (Node* child : getChildren()) {
        static_cast<Sprite*>(child)->batch_ = nullptr;
    }
}

bool SpriteBatchNode::initWithFile(const std::string& imageFile, std::size_t capacity)
{
    const std::string fullPath = FileUtils::getInstance()->findFullPath(imageFile);
    if (fullPath.empty()) {
        log("SpriteBatchNode: image %s not found", imageFile.c_str());
        // A missing image does not fail the creation: the batch exists without a texture and
        // admits only empty sprites.
        return initWithTexture(nullptr, capacity);
    }
    return initWithTexture(TextureCache::getInstance()->addImage(fullPath), capacity);
}

bool SpriteBatchNode::initWithTexture(Texture* texture, std::size_t capacity)
{
    if (!Node::init()) {
        return false;
    }
    texture_.reset(texture);
    capacity_ = capacity;
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite == nullptr) {
        log("SpriteBatchNode: only sprites can be added");
        return;
    }
    if (!sprite->isEmpty() && (texture_ == nullptr || sprite->getTexture() != texture_)) {
        log("SpriteBatchNode: sprite %s has another texture", sprite->getFrameName().c_str());
        return;
    }
    // Node::addChild reports nothing back, so an unchanged count is the sign that it refused the
    // child.
    const std::size_t before = getChildrenCount();
    Node::addChild(child, localZOrder, tag);
    if (getChildrenCount() == before) {
        return;
    }
    sprite->batch_ = this;
    if (getChildrenCount() > capacity_) {
        // With capacity 4 a fifth child gives max(5, 8) = 8; with capacity 0 the first child gives
        // max(1, 0) = 1.
        capacity_ = std::max(getChildrenCount(), capacity_ * 2);
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
    const bool wasChild = child != nullptr && child->getParent() == this;
    Node::removeChild(child, cleanup);
    if (wasChild && child->getParent() != this) {
        static_cast<Sprite*>(child)->batch_ = nullptr;
    }
}

}  // namespace engine
