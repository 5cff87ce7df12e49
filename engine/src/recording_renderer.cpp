/*
 * Records the commands of a frame instead of drawing them. Each command goes into the list of its
 * kind, and a step with the kind and the index in that list keeps the order across all lists.
 * onBeginFrame resets the record, the draw methods fill it, and onEndFrame cuts the quad list to
 * its final length. Custom commands are still executed.
 */
#include "engine/recording_renderer.h"

namespace engine {

void RecordingRenderer::onBeginFrame()
{
    // Only the counter is reset; quads_ keeps the records of the last frame, so until onEndFrame
    // just the first quadCount_ of them belong to this frame.
    quadCount_ = 0;
    batches_.clear();
    colorRects_.clear();
    segments_.clear();
    labels_.clear();
    particles_.clear();
    customs_.clear();
    glCalls_.clear();
    steps_.clear();
}

void RecordingRenderer::onEndFrame()
{
    // Drops what is left of a longer earlier frame: after 10 quads and then 4, the last 6 go.
    quads_.resize(quadCount_);
}

void RecordingRenderer::drawQuads(std::span<const QuadCommand> batch)
{
    // Must come before the loop moves quadCount_ on, since it is the batch's first index: 3 quads
    // after 5 earlier ones give 5 and 3.
    batches_.push_back({quadCount_, batch.size()});
    addStep(RecordedStep::Kind::Batch, batches_.size() - 1);
    for (const QuadCommand& command : batch) {
        // Records are reused from frame to frame so that their strings keep their storage.
        if (quadCount_ == quads_.size()) {
            quads_.emplace_back();
        }
        RecordedQuad& record = quads_[quadCount_++];
        record.texture = command.texture;
        record.textureKey.assign(command.textureKey);
        record.frameName.assign(command.frameName);
        record.corners = command.corners;
        record.depths = command.depths;
        record.texCoords = command.texCoords;
        record.color = command.color;
        record.blend = command.blend;
        record.globalZ = command.globalZ;
    }
}

void RecordingRenderer::drawColorRect(const ColorRectCommand& command)
{
    colorRects_.push_back({command.corners, command.color, command.blend, command.globalZ});
    addStep(RecordedStep::Kind::ColorRect, colorRects_.size() - 1);
}

void RecordingRenderer::drawSegments(const SegmentsCommand& command)
{
    // The segments are copied into a vector of the record's own, so it does not depend on the
    // command's storage later.
    segments_.push_back({command.transform, std::vector<Segment>(command.segments.begin(), command.segments.end()),
                         command.opacity, command.globalZ});
    addStep(RecordedStep::Kind::Segments, segments_.size() - 1);
}

void RecordingRenderer::drawLabel(const LabelCommand& command)
{
    labels_.push_back({std::string(command.text), std::string(command.font), command.transform,
                       std::vector<GlyphQuad>(command.glyphs.begin(), command.glyphs.end()), command.color,
                       command.globalZ});
    addStep(RecordedStep::Kind::Label, labels_.size() - 1);
}

void RecordingRenderer::drawParticles(const ParticleBatchCommand& command)
{
    particles_.push_back({std::string(command.textureKey),
                          std::vector<ParticleQuad>(command.particles.begin(), command.particles.end()),
                          command.blend, command.globalZ});
    addStep(RecordedStep::Kind::Particles, particles_.size() - 1);
}

void RecordingRenderer::executeCustom(const CustomCommand& command)
{
    // Keeps the command's address, not a copy, so the pointer is usable only while the command
    // lives.
    customs_.push_back({&command, command.getGlobalZ()});
    addStep(RecordedStep::Kind::Custom, customs_.size() - 1);
    // Runs after its step is added, so scissor calls made by the command are recorded behind it.
    command.execute();
}

void RecordingRenderer::setScissorTestEnabled(bool enabled)
{
    RecordedGLCall call;
    call.kind = enabled ? RecordedGLCall::Kind::EnableScissor : RecordedGLCall::Kind::DisableScissor;
    glCalls_.push_back(call);
    addStep(RecordedStep::Kind::GLCall, glCalls_.size() - 1);
}

void RecordingRenderer::setScissorRect(int x, int y, int width, int height)
{
    glCalls_.push_back({RecordedGLCall::Kind::ScissorRect, x, y, width, height});
    addStep(RecordedStep::Kind::GLCall, glCalls_.size() - 1);
}

}  // namespace engine
