#include "texture_slot.h"

#include "engine/log.h"

namespace render_gl {

namespace {

class TextureSlot : public engine::TextureAttachment {
public:
    // A picture of its own texture (pageId 0) or of an atlas page.
    TextureSlot(const TextureAtlas::Placement& placement, const std::shared_ptr<TextureAtlas>& atlas)
        : placement_(placement), atlas_(atlas)
    {
    }
    ~TextureSlot() override
    {
        const std::shared_ptr<TextureAtlas> atlas = atlas_.lock();
        if (atlas == nullptr) {
            return;
        }
        if (placement_.pageId != 0) {
            atlas->release(placement_.pageId);
        } else {
            glDeleteTextures(1, &placement_.region.texture);
        }
    }
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;

    const TextureRegion& region() const { return placement_.region; }
    bool madeFor(const std::shared_ptr<TextureAtlas>& atlas) const { return atlas_.lock() == atlas; }

private:
    TextureAtlas::Placement placement_;
    std::weak_ptr<TextureAtlas> atlas_;
};

GLuint upload(const engine::Texture& texture)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Also what lets textures of any size work in GL ES 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in top first, so the texture coordinate v runs downwards from the picture's top, as the
    // commands give it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getWidth(), texture.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.getPixels().data());
    if (glGetError() != GL_NO_ERROR) {
        engine::log("GLRenderer: the texture %s (%d x %d) cannot be uploaded", texture.getKey().c_str(),
                    texture.getWidth(), texture.getHeight());
    }
    return name;
}

}  // namespace

TextureRegion glRegionFor(const engine::Texture& texture, const std::shared_ptr<TextureAtlas>& atlas)
{
    if (texture.getWidth() <= 0 || texture.getHeight() <= 0) {
        return TextureRegion{};
    }
    auto* slot = dynamic_cast<TextureSlot*>(texture.getAttachment());
    if (slot != nullptr && slot->madeFor(atlas)) {
        return slot->region();
    }
    TextureAtlas::Placement placement;
    if (!atlas->place(texture.getWidth(), texture.getHeight(), texture.getPixels().data(), placement)) {
        placement = TextureAtlas::Placement{};
        placement.region.texture = upload(texture);
    }
    // Commands carry textures as const; the slot is the renderer's part of a texture that the engine owns as
    // a mutable object.
    auto& owner = const_cast<engine::Texture&>(texture);
    auto fresh = std::make_unique<TextureSlot>(placement, atlas);
    const TextureRegion region = fresh->region();
    owner.setAttachment(std::move(fresh));
    return region;
}

}  // namespace render_gl
