// The GL texture of an engine texture, kept in the texture's renderer slot.
#pragma once

#include "engine/texture.h"

#include <GLES2/gl2.h>

#include <memory>

namespace render_gl {

// The GL name of the texture for the renderer whose liveness token is given: uploaded from the texture's
// premultiplied pixels on first use (or when another renderer made the slot). 0 when the texture has no
// pixels. The slot deletes its GL texture with the engine texture, while that renderer still lives.
GLuint glTextureFor(const engine::Texture& texture, const std::shared_ptr<int>& renderer);

}  // namespace render_gl
