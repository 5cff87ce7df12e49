#include "render_gl/gl_renderer.h"

#include "render_gl/frame_projection.h"
#include "segment_mesh.h"
#include "shader_program.h"
#include "system_font_atlas.h"
#include "texture_atlas.h"
#include "texture_slot.h"
#include "vertex_color.h"

#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render_gl {

namespace {

// Quads per draw call: their 4 corners each must stay within 16-bit indices.
constexpr std::size_t kQuadsPerDraw = 16384;
// The vertex buffer's fixed size: one draw call of the most quads.
constexpr std::size_t kRingVertices = kQuadsPerDraw * 4;
constexpr auto kRingBytes = static_cast<GLsizeiptr>(kRingVertices * sizeof(Vertex));

// The whole picture, upright: bottom left, bottom right, top right, top left (v downwards from the top).
constexpr engine::Corners kWholeTexture{engine::Vec2(0, 1), engine::Vec2(1, 1), engine::Vec2(1, 0),
                                        engine::Vec2(0, 0)};

// The colour stays at the opaque white default, so callers follow up with setPremultiplied before
// they store the vertex.
Vertex cornerVertex(const engine::Vec2& corner, float depth, const engine::Vec2& texCoord)
{
    Vertex vertex;
    vertex.x = corner.x;
    vertex.y = corner.y;
    vertex.z = depth;
    vertex.u = texCoord.x;
    vertex.v = texCoord.y;
    return vertex;
}

// For corners given in a node's own space, such as label glyphs: the transform moves them to
// design space, and the z it yields becomes the depth. Quad, colour rect and particle commands
// skip this step and hand their corners to cornerVertex unchanged.
Vertex mappedVertex(const engine::Mat4& transform, const engine::Vec2& corner, const engine::Vec2& texCoord)
{
    const engine::Vec3 world = transform.transformPoint3(corner);
    return cornerVertex(engine::Vec2(world.x, world.y), world.z, texCoord);
}

// GL ties each attribute pointer to the array buffer bound at the time of the call, so
// vertexBuffer_ must be bound first. The pointers are byte offsets into Vertex and have to follow
// any change to its fields.
void describeVertexLayout()
{
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

}  // namespace

// When init fails, the half-built renderer is destroyed here. Its destructor copes with that,
// because GL ignores the name 0 in delete calls.
std::unique_ptr<GLRenderer> GLRenderer::create()
{
    std::unique_ptr<GLRenderer> renderer(new GLRenderer());
    if (!renderer->init()) {
        return nullptr;
    }
    return renderer;
}

bool GLRenderer::init()
{
    atlas_ = std::make_shared<TextureAtlas>();
    program_ = buildSpriteProgram();
    if (program_ == 0) {
        engine::log("GLRenderer: no GL program, nothing can be drawn");
        return false;
    }
    projectionLocation_ = glGetUniformLocation(program_, "u_projection");
    textureLocation_ = glGetUniformLocation(program_, "u_texture");

    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, kRingBytes, nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &quadIndexBuffer_);
    std::vector<GLushort> indices;
    indices.reserve(kQuadsPerDraw * 6);
    for (std::size_t quad = 0; quad < kQuadsPerDraw; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        indices.insert(indices.end(), {first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 2),
                                       first, static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // Solid draws sample this, so that one program draws everything.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    if (glGetError() != GL_NO_ERROR) {
        engine::log("GLRenderer: the GL context refused the renderer's buffers");
        return false;
    }
    return true;
}

GLRenderer::~GLRenderer()
{
    // Texture slots made by this renderer no longer touch GL from here on; the pages go with the atlas.
    atlas_.reset();
    systemFont_.reset();
    if (contextAbandoned_) {
        return;
    }
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &quadIndexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteProgram(program_);
}

void GLRenderer::abandonContext()
{
    contextAbandoned_ = true;
    atlas_->abandonTextures();
    atlas_.reset();
    if (systemFont_ != nullptr) {
        systemFont_->abandonTextures();
    }
}

void GLRenderer::onBeginFrame()
{
    drawCalls_ = 0;
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    frameReady_ = view != nullptr && !contextAbandoned_;
    if (!frameReady_) {
        return;
    }
    const engine::Size frame = view->getFrameSize();
    pixelsPerPoint_ = view->getScaleY();
    glViewport(0, 0, static_cast<GLsizei>(std::lround(frame.width)), static_cast<GLsizei>(std::lround(frame.height)));
    glDisable(GL_SCISSOR_TEST);
    scissorWanted_ = false;
    scissorOn_ = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glUseProgram(program_);
    const engine::Mat4 projection = designToClip(view->getDesignResolutionSize(), view->getViewPortRect(), frame);
    glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection.m);
    glUniform1i(textureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    boundTexture_ = whiteTexture_;
    glEnable(GL_BLEND);
    blend_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    glBlendFunc(blend_.src, blend_.dst);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    describeVertexLayout();
}

void GLRenderer::onEndFrame()
{
    // A scissor left on by a custom command ends with the frame.
    if (!contextAbandoned_) {
        glDisable(GL_SCISSOR_TEST);
        scissorWanted_ = false;
        scissorOn_ = false;
    }
}

bool GLRenderer::useTexture(const engine::Texture* texture, TextureRegion& region)
{
    region = texture != nullptr ? glRegionFor(*texture, atlas_) : solidRegion();
    if (region.texture == 0) {
        return false;
    }
    // Bound every time, as an upload binds what it uploads into; GL itself skips a binding that stays.
    glBindTexture(GL_TEXTURE_2D, region.texture);
    boundTexture_ = region.texture;
    return true;
}

TextureRegion GLRenderer::solidRegion()
{
    // Every texture coordinate maps to one white texel; from the bound page when there is one, so that
    // solid draws between small pictures keep their texture.
    TextureRegion solid;
    solid.scale = engine::Vec2(0.0f, 0.0f);
    if (!atlas_->whiteTexel(boundTexture_, solid.texture, solid.origin)) {
        solid.texture = whiteTexture_;
        solid.origin = engine::Vec2(0.5f, 0.5f);
    }
    return solid;
}

// Only the source factor is rewritten; the destination factor passes through. For example, red at
// alpha 128 is stored premultiplied as about (128, 0, 0, 128), and a source alpha factor would
// scale it a second time, to about 64. The comparison uses the rewritten function, so a straight
// and a premultiplied request with equal destination factors cause no GL call between them.
void GLRenderer::useBlend(const engine::BlendFunc& blend)
{
    // Fragments are premultiplied: a source factor of the source alpha, meant for straight colour (particle
    // files and colour layers use it), is already applied.
    engine::BlendFunc premultiplied = blend;
    if (premultiplied.src == engine::BLEND_SRC_ALPHA) {
        premultiplied.src = engine::BLEND_ONE;
    }
    if (premultiplied != blend_) {
        blend_ = premultiplied;
        glBlendFunc(blend_.src, blend_.dst);
    }
}

std::size_t GLRenderer::streamVertices(std::size_t first, std::size_t count)
{
    // Each run starts on a multiple of 4, where the shared quad indices have a quad's first corner.
    std::size_t start = (ringCursor_ + 3) / 4 * 4;
    if (start + count > kRingVertices) {
        // Orphaning: draws already queued keep the storage they read, and new vertices go into fresh storage.
        // Of the same size: after storage of another size llvmpipe stores its whole fragment state anew, as
        // costly as a change of texture.
        glBufferData(GL_ARRAY_BUFFER, kRingBytes, nullptr, GL_STREAM_DRAW);
        start = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(start * sizeof(Vertex)),
                    static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices_.data() + first);
    ringCursor_ = start + count;
    return start;
}

void GLRenderer::applyScissor()
{
    // Switched only when a draw needs it: one clip often ends where the next starts, with nothing drawn in
    // between, and llvmpipe stores its whole fragment state anew on each switch.
    if (scissorWanted_ != scissorOn_) {
        if (scissorWanted_) {
            glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        scissorOn_ = scissorWanted_;
    }
}

void GLRenderer::flushQuads()
{
    applyScissor();
    const std::size_t quads = vertices_.size() / 4;
    for (std::size_t first = 0; first < quads; first += kQuadsPerDraw) {
        const std::size_t count = std::min(kQuadsPerDraw, quads - first);
        const std::size_t start = streamVertices(first * 4, count * 4);
        const std::size_t firstIndex = start / 4 * 6;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(GLushort)));
        ++drawCalls_;
    }
    vertices_.clear();
}

void GLRenderer::flushTriangles()
{
    applyScissor();
    // Whole triangles per draw call, as many as the vertex buffer holds.
    constexpr std::size_t kTriangleVertices = kRingVertices / 3 * 3;
    for (std::size_t first = 0; first < vertices_.size(); first += kTriangleVertices) {
        const std::size_t count = std::min(kTriangleVertices, vertices_.size() - first);
        const std::size_t start = streamVertices(first, count);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start), static_cast<GLsizei>(count));
        ++drawCalls_;
    }
    vertices_.clear();
}

void GLRenderer::drawQuads(std::span<const engine::QuadCommand> batch)
{
    TextureRegion region;
    if (!frameReady_ || batch.empty() || !useTexture(batch.front().texture, region)) {
        return;
    }
    useBlend(batch.front().blend);
    for (const engine::QuadCommand& quad : batch) {
        for (std::size_t i = 0; i < 4; ++i) {
            Vertex vertex = cornerVertex(quad.corners[i], quad.depths[i], region.map(quad.texCoords[i]));
            setPremultiplied(vertex, quad.color);
            vertices_.push_back(vertex);
        }
    }
    flushQuads();
}

void GLRenderer::drawColorRect(const engine::ColorRectCommand& command)
{
    TextureRegion region;
    if (!frameReady_ || !useTexture(nullptr, region)) {
        return;
    }
    useBlend(command.blend);
    for (std::size_t i = 0; i < 4; ++i) {
        Vertex vertex = cornerVertex(command.corners[i], command.depths[i], region.origin);
        setPremultiplied(vertex, command.color);
        vertices_.push_back(vertex);
    }
    flushQuads();
}

void GLRenderer::drawSegments(const engine::SegmentsCommand& command)
{
    TextureRegion region;
    if (!frameReady_ || command.segments.empty() || !useTexture(nullptr, region)) {
        return;
    }
    useBlend(command.blend);
    const float opacity = static_cast<float>(command.opacity) / 255.0f;
    for (const engine::Segment& segment : command.segments) {
        const engine::Color4B color(toByte(segment.color.r), toByte(segment.color.g), toByte(segment.color.b),
                                    toByte(segment.color.a * opacity));
        Vertex colored;
        colored.u = region.origin.x;
        colored.v = region.origin.y;
        setPremultiplied(colored, color);
        appendSegmentTriangles(segment, command.transform, colored, vertices_);
    }
    flushTriangles();
}

void GLRenderer::drawLabel(const engine::LabelCommand& command)
{
    if (!frameReady_ || command.glyphs.empty()) {
        return;
    }
    if (command.texture == nullptr) {
        drawSystemFontLabel(command);
        return;
    }
    TextureRegion region;
    if (!useTexture(command.texture, region)) {
        return;
    }
    useBlend(command.blend);
    for (const engine::GlyphQuad& glyph : command.glyphs) {
        for (std::size_t i = 0; i < 4; ++i) {
            Vertex vertex = mappedVertex(command.transform, glyph.corners[i], region.map(glyph.texCoords[i]));
            setPremultiplied(vertex, command.color);
            vertices_.push_back(vertex);
        }
    }
    flushQuads();
}

// Takes positions from the command's glyphs but texture coordinates from the atlas page. Codes and
// glyphs are paired by index, so a label whose two counts differ is not drawn.
void GLRenderer::drawSystemFontLabel(const engine::LabelCommand& command)
{
    // Creation is tried once per renderer. After a failure systemFont_ stays null and later
    // system-font labels are skipped without another attempt.
    if (!systemFontTried_) {
        systemFontTried_ = true;
        systemFont_ = SystemFontAtlas::create();
        // Making a page binds its texture.
        boundTexture_ = 0;
    }
    const std::vector<char32_t> codes = SystemFontAtlas::drawnCodes(command.text);
    if (systemFont_ == nullptr || codes.size() != command.glyphs.size()) {
        return;
    }
    // Every cell of a label is as high as its line; on screen that is this many pixels.
    const engine::Corners& first = command.glyphs.front().corners;
    // Corners 0 and 3 are bottom left and top left, so their distance after the transform is the
    // line height including scale and rotation. A height of 20 design points at 1.5 pixels per
    // point asks for a page with cells of 30 pixels.
    const engine::Vec3 bottom = command.transform.transformPoint3(first[0]);
    const engine::Vec3 top = command.transform.transformPoint3(first[3]);
    const float cellPixels = std::hypot(top.x - bottom.x, top.y - bottom.y) * pixelsPerPoint_;
    const SystemFontAtlas::Page& page = systemFont_->pageForCellHeight(cellPixels);
    // Bound without consulting boundTexture_, because pageForCellHeight may just have made a page
    // and changed the binding.
    glBindTexture(GL_TEXTURE_2D, page.texture);
    boundTexture_ = page.texture;
    useBlend(command.blend);
    for (std::size_t glyph = 0; glyph < codes.size(); ++glyph) {
        const auto cell = page.cells.find(codes[glyph]);
        // A character without a cell on this page is drawn with the page's fallback cell.
        const engine::Corners& texCoords = cell != page.cells.end() ? cell->second : page.fallback;
        for (std::size_t i = 0; i < 4; ++i) {
            Vertex vertex = mappedVertex(command.transform, command.glyphs[glyph].corners[i], texCoords[i]);
            setPremultiplied(vertex, command.color);
            vertices_.push_back(vertex);
        }
    }
    flushQuads();
}

void GLRenderer::drawParticles(const engine::ParticleBatchCommand& command)
{
    TextureRegion region;
    if (!frameReady_ || command.particles.empty() || command.texture == nullptr ||
        !useTexture(command.texture, region)) {
        return;
    }
    useBlend(command.blend);
    for (const engine::ParticleQuad& particle : command.particles) {
        for (std::size_t i = 0; i < 4; ++i) {
            Vertex vertex = cornerVertex(particle.corners[i], 0.0f, region.map(kWholeTexture[i]));
            setPremultiplied(vertex, particle.color);
            vertices_.push_back(vertex);
        }
    }
    flushQuads();
}

void GLRenderer::setScissorTestEnabled(bool enabled)
{
    if (contextAbandoned_) {
        return;
    }
    scissorWanted_ = enabled;
}

void GLRenderer::setScissorRect(int x, int y, int width, int height)
{
    if (contextAbandoned_) {
        return;
    }
    glScissor(x, y, std::max(width, 0), std::max(height, 0));
}

void GLRenderer::executeCustom(const engine::CustomCommand& command)
{
    // The command finds the scissor that the commands before it asked for.
    if (frameReady_) {
        applyScissor();
    }
    command.execute();
}

}  // namespace render_gl
