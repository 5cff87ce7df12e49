// The renderer interface: collects a frame's commands during the visit, then runs them sorted by global z.
#pragma once

#include "engine/render_command.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    // Starts a frame's queue (the director calls this before visiting the running scene).
    void beginFrame();

    void addCommand(const QuadCommand& command);
    void addCommand(const ColorRectCommand& command);
    void addCommand(const SegmentsCommand& command);
    void addCommand(const LabelCommand& command);
    void addCommand(const ParticleBatchCommand& command);
    // The command is executed by pointer: it must live until render() returns (node members do).
    void addCommand(const CustomCommand* command);

    // Executes the queue in ascending global z, queue order within one z. Consecutive quads with one texture
    // and one blend go out as one batch; a pending batch is drawn before any other command runs.
    void render();

    // The GL facade: scissor state, in window pixels.
    virtual void setScissorTestEnabled(bool enabled) = 0;
    virtual void setScissorRect(int x, int y, int width, int height) = 0;

protected:
    virtual void onBeginFrame() {}
    virtual void onEndFrame() {}
    virtual void drawQuads(std::span<const QuadCommand> batch) = 0;
    virtual void drawColorRect(const ColorRectCommand& command) = 0;
    virtual void drawSegments(const SegmentsCommand& command) = 0;
    virtual void drawLabel(const LabelCommand& command) = 0;
    virtual void drawParticles(const ParticleBatchCommand& command) = 0;
    virtual void executeCustom(const CustomCommand& command) { command.execute(); }

private:
    enum class Kind : std::uint8_t { Quad, ColorRect, Segments, Label, Particles, Custom };
    struct Entry {
        float globalZ;
        Kind kind;
        std::uint32_t index;
    };

    void enqueue(float globalZ, Kind kind, std::size_t index);
    bool joinsBatch(const QuadCommand& quad) const;
    void flushBatch();

    std::vector<Entry> queue_;
    std::vector<QuadCommand> quads_;
    std::vector<ColorRectCommand> colorRects_;
    std::vector<SegmentsCommand> segments_;
    std::vector<LabelCommand> labels_;
    std::vector<ParticleBatchCommand> particles_;
    std::vector<const CustomCommand*> customs_;

    // The pending batch: a run of quads_ while the queue kept its order, else copies in batch_.
    std::size_t batchFirst_ = 0;
    std::size_t batchCount_ = 0;
    const QuadCommand* batchLast_ = nullptr;
    std::vector<QuadCommand> batch_;
    bool queueSorted_ = true;
};

}  // namespace engine
