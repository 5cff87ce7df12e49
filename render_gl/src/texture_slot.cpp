#include "texture_slot.h"

#include "engine/log.h"

namespace render_gl {

namespace {

class TextureSlot : public engine::TextureAttachment {
public:
    TextureSlot(GLuint name, const std::shared_ptr<int>& renderer) : name_(name), renderer_(renderer) {}
    ~TextureSlot() override
    {
        if (!renderer_.expired()) {
            glDeleteTextures(1, &name_);
        }
    }
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;

    GLuint name() const { return name_; }
    bool madeBy(const std::shared_ptr<int>& renderer) const { return renderer_.lock() == renderer; }

private:
    GLuint name_;
    std::weak_ptr<int> renderer_;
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

GLuint glTextureFor(const engine::Texture& texture, const std::shared_ptr<int>& renderer)
{
    if (texture.getWidth() <= 0 || texture.getHeight() <= 0) {
        return 0;
    }
    auto* slot = dynamic_cast<TextureSlot*>(texture.getAttachment());
    if (slot != nullptr && slot->madeBy(renderer)) {
        return slot->name();
    }
    // Commands carry textures as const; the slot is the renderer's part of a texture that the engine owns as
    // a mutable object.
    auto& owner = const_cast<engine::Texture&>(texture);
    auto fresh = std::make_unique<TextureSlot>(upload(texture), renderer);
    const GLuint name = fresh->name();
    owner.setAttachment(std::move(fresh));
    return name;
}

}  // namespace render_gl
