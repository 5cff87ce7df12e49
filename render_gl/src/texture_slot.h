// Where an engine texture lives in GL, kept in the texture's renderer slot.
#pragma once

#include "texture_atlas.h"

#include "engine/texture.h"

#include <memory>

namespace render_gl {

// The GL region of the texture for the renderer that owns the given atlas: uploaded from the texture's
// premultiplied pixels on first use (or when another renderer made the slot), into a page of the atlas
// when it is small enough, else into a texture of its own. A region without a texture when the texture
// has no pixels. The slot frees its GL part with the engine texture, while that renderer still lives.
// An upload binds whatever it uploads into.
TextureRegion glRegionFor(const engine::Texture& texture, const std::shared_ptr<TextureAtlas>& atlas);

}  // namespace render_gl
