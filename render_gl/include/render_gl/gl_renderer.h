// The GL ES 2 renderer: executes a frame's commands in GL, into the framebuffer bound when the frame starts.
#pragma once

#include "engine/mat4.h"
#include "engine/renderer.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace render_gl {

class SystemFontAtlas;
class TextureAtlas;
struct TextureRegion;

// One vertex of everything the renderer draws: a point in design space with its depth, a texture coordinate
// and a colour with premultiplied alpha (textures hold premultiplied pixels too).
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

// Each frame covers the GL view's frame size in pixels: it is cleared to black, and the design area is drawn
// into the view's viewport, in perspective for nodes an orbit turn gives depth. Commands are drawn as they
// run, so a custom command finds everything queued before it drawn, and its scissor calls apply to what
// follows (the test itself is switched at the next draw or custom command). Engine textures are uploaded on
// first use into their renderer slot, small ones into shared pages; system-font labels get their
// characters from DejaVu Sans Mono. Needs a current GL ES 2 context for its whole life, on the main loop.
class GLRenderer : public engine::Renderer {
public:
    // Null, with a log line, when the shaders cannot be built in the current context.
    static std::unique_ptr<GLRenderer> create();
    ~GLRenderer() override;

    void setScissorTestEnabled(bool enabled) override;
    void setScissorRect(int x, int y, int width, int height) override;

    // Draw calls of the last frame (batching is visible here).
    std::size_t drawCallCount() const { return drawCalls_; }

    // The context that held this renderer's GL objects is gone (a host lost it): forgets them without a GL
    // call, so that destroying the renderer deletes nothing in whichever context is current by then (the
    // names may be in use there). Draws nothing afterwards.
    void abandonContext();

protected:
    void onBeginFrame() override;
    void onEndFrame() override;
    void drawQuads(std::span<const engine::QuadCommand> batch) override;
    void drawColorRect(const engine::ColorRectCommand& command) override;
    void drawSegments(const engine::SegmentsCommand& command) override;
    void drawLabel(const engine::LabelCommand& command) override;
    void drawParticles(const engine::ParticleBatchCommand& command) override;
    void executeCustom(const engine::CustomCommand& command) override;

private:
    GLRenderer() = default;
    bool init();
    // Binds the texture (white for none) and gives where its picture lies in what is bound; false when it
    // has no pixels to show.
    bool useTexture(const engine::Texture* texture, TextureRegion& region);
    // White for solid draws: a texel of the bound atlas page when there is one.
    TextureRegion solidRegion();
    void useBlend(const engine::BlendFunc& blend);
    // A label without a font texture: the built-in face, rasterised for its size on screen.
    void drawSystemFontLabel(const engine::LabelCommand& command);
    // Copies count of vertices_ from first on into the vertex buffer; gives the buffer index of the first.
    std::size_t streamVertices(std::size_t first, std::size_t count);
    // Switches the scissor test as last asked for, before a draw.
    void applyScissor();
    // Draws vertices_ as quads of four corners each (bottom left, bottom right, top right, top left).
    void flushQuads();
    // Draws vertices_ as a list of triangles.
    void flushTriangles();

    bool frameReady_ = false;
    bool contextAbandoned_ = false;
    // Design points to pixels, for the size of system-font characters on screen.
    float pixelsPerPoint_ = 1.0f;
    std::unique_ptr<SystemFontAtlas> systemFont_;
    bool systemFontTried_ = false;
    GLuint program_ = 0;
    GLint projectionLocation_ = -1;
    GLint textureLocation_ = -1;
    // Of a fixed size, filled onwards from ringCursor_ (a vertex index) and orphaned when full.
    GLuint vertexBuffer_ = 0;
    std::size_t ringCursor_ = 0;
    GLuint quadIndexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint boundTexture_ = 0;
    bool scissorWanted_ = false;
    bool scissorOn_ = false;
    engine::BlendFunc blend_;
    std::vector<Vertex> vertices_;
    std::size_t drawCalls_ = 0;
    // Texture slots hold this weakly: they free their GL part only while the renderer (and so its context)
    // lives, and a slot made by another renderer is uploaded anew.
    std::shared_ptr<TextureAtlas> atlas_;
};

}  // namespace render_gl
