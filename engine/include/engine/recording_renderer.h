// A renderer that draws nothing and records what one frame would draw, in execution order, for tests.
#pragma once

#include "engine/renderer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Turns the draw hooks of Renderer into plain data that can be compared once the frame is over.
// The base class sorts the queue by global z, groups the quads and calls the protected hooks; each
// kind of command has its own record type and its own list. The step list ties these lists
// together, as it alone holds the order between different kinds. Commands carry views and spans
// into node memory, whereas the records own their strings and vectors, so these stay readable
// after the nodes change.
struct RecordedQuad {
    // A bare pointer that holds no reference, unlike the two strings below, so it does not keep
    // the texture alive.
    const Texture* texture = nullptr;
    std::string textureKey;
    std::string frameName;
    Corners corners{};
    CornerDepths depths{};
    Corners texCoords{};
    Color4B color;
    BlendFunc blend;
    float globalZ = 0.0f;
};

// One draw call of consecutive quads: which quads of quads() it drew.
struct RecordedBatch {
    // The batch covers firstQuad up to, but not including, firstQuad + quadCount: 4 and 3 mean
    // quads 4, 5 and 6.
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

struct RecordedColorRect {
    Corners corners{};
    Color4B color;
    BlendFunc blend;
    float globalZ = 0.0f;
};

struct RecordedSegments {
    // Segment points are in the node's own space, so a world position needs this transform; quad
    // corners need none.
    Mat4 transform;
    std::vector<Segment> segments;
    std::uint8_t opacity = 255;
    float globalZ = 0.0f;
};

struct RecordedLabel {
    std::string text;
    std::string font;
    Mat4 transform;
    std::vector<GlyphQuad> glyphs;
    Color4B color;
    float globalZ = 0.0f;
};

struct RecordedParticles {
    std::string textureKey;
    std::vector<ParticleQuad> particles;
    BlendFunc blend;
    float globalZ = 0.0f;
};

struct RecordedCustom {
    // Points at the node's own command, which the node may initialise again in its next visit.
    const CustomCommand* command = nullptr;
    float globalZ = 0.0f;
};

struct RecordedGLCall {
    enum class Kind { EnableScissor, DisableScissor, ScissorRect };
    Kind kind = Kind::EnableScissor;
    // The rect in window pixels, for ScissorRect.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RecordedGLCall& other) const
    {
        // The rect counts for every kind, so two scissor switches are equal only if their unused
        // rect fields match too, as the zero defaults do.
        return kind == other.kind && x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// One step of the frame's execution: which record, of which kind.
struct RecordedStep {
    enum class Kind { Batch, ColorRect, Segments, Label, Particles, Custom, GLCall };
    Kind kind = Kind::Batch;
    // Position in the list that belongs to kind: Label with index 2 means labels()[2].
    std::size_t index = 0;
};

class RecordingRenderer : public Renderer {
public:
    // Everything of the last rendered frame (or of the frame being rendered), cleared at each frame's start.
    const std::vector<RecordedQuad>& quads() const { return quads_; }
    const std::vector<RecordedBatch>& batches() const { return batches_; }
    const std::vector<RecordedColorRect>& colorRects() const { return colorRects_; }
    const std::vector<RecordedSegments>& segments() const { return segments_; }
    const std::vector<RecordedLabel>& labels() const { return labels_; }
    const std::vector<RecordedParticles>& particleBatches() const { return particles_; }
    const std::vector<RecordedCustom>& customCommands() const { return customs_; }
    const std::vector<RecordedGLCall>& glCalls() const { return glCalls_; }
    // The accessors return references to live members, so a test that compares two frames must
    // copy the first before rendering the second.
    const std::vector<RecordedStep>& steps() const { return steps_; }

    void setScissorTestEnabled(bool enabled) override;
    void setScissorRect(int x, int y, int width, int height) override;

protected:
    void onBeginFrame() override;
    void onEndFrame() override;
    void drawQuads(std::span<const QuadCommand> batch) override;
    void drawColorRect(const ColorRectCommand& command) override;
    void drawSegments(const SegmentsCommand& command) override;
    void drawLabel(const LabelCommand& command) override;
    void drawParticles(const ParticleBatchCommand& command) override;
    // The base version runs the command's function, and scissor calls made inside it reach this
    // renderer only if the function is run.
    void executeCustom(const CustomCommand& command) override;

private:
    void addStep(RecordedStep::Kind kind, std::size_t index) { steps_.push_back({kind, index}); }

    std::vector<RecordedQuad> quads_;
    std::size_t quadCount_ = 0;
    std::vector<RecordedBatch> batches_;
    std::vector<RecordedColorRect> colorRects_;
    std::vector<RecordedSegments> segments_;
    std::vector<RecordedLabel> labels_;
    std::vector<RecordedParticles> particles_;
    std::vector<RecordedCustom> customs_;
    std::vector<RecordedGLCall> glCalls_;
    std::vector<RecordedStep> steps_;
};

}  // namespace engine
