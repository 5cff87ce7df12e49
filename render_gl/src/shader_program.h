// Builds the renderer's one GL program: textured, coloured triangles in clip space.
#pragma once

#include <GLES2/gl2.h>

namespace render_gl {

// Attribute slots bound before linking.
inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kTexCoordAttribute = 1;
inline constexpr GLuint kColorAttribute = 2;

// The program drawing texture × colour; 0, with a log line, when it does not compile or link.
GLuint buildSpriteProgram();

}  // namespace render_gl
