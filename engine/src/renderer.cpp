/*
 * Collects the commands of a frame and passes them to the draw hooks in ascending globalZ.
 * addCommand stores the command in the list of its kind and queues an entry with its index. render
 * sorts the queue if needed, joins neighbouring quads into batches and hands over the rest one by
 * one. beginFrame empties all lists and comes before the frame's commands are added.
 */
#include "engine/renderer.h"

#include <algorithm>

namespace engine {

void Renderer::beginFrame()
{
    queue_.clear();
    quads_.clear();
    colorRects_.clear();
    segments_.clear();
    labels_.clear();
    particles_.clear();
    customs_.clear();
    queueSorted_ = true;
    onBeginFrame();
}

void Renderer::enqueue(float globalZ, Kind kind, std::size_t index)
{
    // Comparing with the last entry is enough to notice disorder: 0, 0, 1 stays sorted, while 0,
    // 1, 0 clears the flag and makes render sort.
    if (!queue_.empty() && globalZ < queue_.back().globalZ) {
        queueSorted_ = false;
    }
    queue_.push_back({globalZ, kind, static_cast<std::uint32_t>(index)});
}

void Renderer::addCommand(const QuadCommand& command)
{
    quads_.push_back(command);
    enqueue(command.globalZ, Kind::Quad, quads_.size() - 1);
}

void Renderer::addCommand(const ColorRectCommand& command)
{
    colorRects_.push_back(command);
    enqueue(command.globalZ, Kind::ColorRect, colorRects_.size() - 1);
}

void Renderer::addCommand(const SegmentsCommand& command)
{
    segments_.push_back(command);
    enqueue(command.globalZ, Kind::Segments, segments_.size() - 1);
}

void Renderer::addCommand(const LabelCommand& command)
{
    labels_.push_back(command);
    enqueue(command.globalZ, Kind::Label, labels_.size() - 1);
}

void Renderer::addCommand(const ParticleBatchCommand& command)
{
    particles_.push_back(command);
    enqueue(command.globalZ, Kind::Particles, particles_.size() - 1);
}

void Renderer::addCommand(const CustomCommand* command)
{
    // Null is ignored. Otherwise only the pointer is kept, so the command must live until render,
    // and its globalZ is read now: a later change does not move it.
    if (command == nullptr) {
        return;
    }
    customs_.push_back(command);
    enqueue(command->getGlobalZ(), Kind::Custom, customs_.size() - 1);
}

// Needs an open batch, since batchLast_ is dereferenced. Keys are compared only when both textures
// are null; otherwise equal pointers suffice.
bool Renderer::joinsBatch(const QuadCommand& quad) const
{
    const QuadCommand& last = *batchLast_;
    const bool sameTexture =
        quad.texture == last.texture && (quad.texture != nullptr || quad.textureKey == last.textureKey);
    return sameTexture && quad.blend == last.blend;
}

void Renderer::flushBatch()
{
    if (batchCount_ == 0) {
        return;
    }
    // An empty batch_ with a count above zero means that the quads lie side by side in quads_ from
    // batchFirst_ on.
    if (batch_.empty()) {
        drawQuads(std::span<const QuadCommand>(quads_.data() + batchFirst_, batchCount_));
    } else {
        drawQuads(batch_);
        batch_.clear();
    }
    batchCount_ = 0;
    batchLast_ = nullptr;
}

void Renderer::render()
{
    // In queue order, consecutive quads are consecutive in quads_ and a batch needs no copy.
    const bool inQueueOrder = queueSorted_;
    if (!queueSorted_) {
        // The sort is stable, so equal globalZ keeps the order of adding: A at 1, B at 0 and C at
        // 1 are drawn as B, A, C.
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Entry& left, const Entry& right) { return left.globalZ < right.globalZ; });
    }
    for (const Entry& entry : queue_) {
        if (entry.kind == Kind::Quad) {
            const QuadCommand& quad = quads_[entry.index];
            if (batchCount_ > 0 && !joinsBatch(quad)) {
                flushBatch();
            }
            if (inQueueOrder) {
                if (batchCount_ == 0) {
                    batchFirst_ = entry.index;
                }
            } else {
                // After sorting, neighbours in the queue may lie apart in quads_, so they are
                // copied together for one span.
                batch_.push_back(quad);
            }
            ++batchCount_;
            // Points into quads_ and not into batch_, whose elements move when it grows.
            batchLast_ = &quad;
            continue;
        }
        // Whatever comes next must find every quad queued before it already drawn.
        flushBatch();
        switch (entry.kind) {
        case Kind::ColorRect:
            drawColorRect(colorRects_[entry.index]);
            break;
        case Kind::Segments:
            drawSegments(segments_[entry.index]);
            break;
        case Kind::Label:
            drawLabel(labels_[entry.index]);
            break;
        case Kind::Particles:
            drawParticles(particles_[entry.index]);
            break;
        case Kind::Custom:
            executeCustom(*customs_[entry.index]);
            break;
        case Kind::Quad:
            break;
        }
    }
    // Quads at the end of the queue have no later entry to flush them.
    flushBatch();
    onEndFrame();
    queue_.clear();
}

}  // namespace engine
