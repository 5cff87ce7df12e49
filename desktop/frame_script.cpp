/*
 * Plays scheduled taps, back keys and screenshots against the clock passed in by the caller. The
 * constructor sorts each list by time, so whatever is due always forms a prefix that can be
 * handled and erased. A tap spans two calls of beforeFrame: one presses it, the next releases it.
 */
#include "frame_script.h"

#include "engine/gl_view.h"

#include <algorithm>

namespace desktop {

namespace {

// The engine's deadline tolerance: a time is reached once the clock is within it.
constexpr double kTolerance = 1e-4;
constexpr int kTouchId = 0;

}  // namespace

FrameScript::FrameScript(const RunnerOptions& options)
    : taps_(options.taps), shots_(options.shots), backKeys_(options.backKeys)
{
    const auto byTime = [](const auto& left, const auto& right) { return left.time < right.time; };
    // The stable sort keeps taps given for the same time in the order of the options.
    std::stable_sort(taps_.begin(), taps_.end(), byTime);
    std::stable_sort(shots_.begin(), shots_.end(), byTime);
    std::sort(backKeys_.begin(), backKeys_.end());
    for (const double time : backKeys_) {
        lastTime_ = std::max(lastTime_, time);
    }
    for (const ScheduledTap& tap : taps_) {
        lastTime_ = std::max(lastTime_, tap.time);
    }
    for (const ScheduledShot& shot : shots_) {
        lastTime_ = std::max(lastTime_, shot.time);
    }
}

void FrameScript::beforeFrame(double now, engine::GLView& view)
{
    // Releases come before new presses, so a touch begun in this call stays down until the next
    // one.
    for (const ScheduledTap& tap : touching_) {
        view.handleTouchEnded(kTouchId, tap.x, tap.y);
    }
    touching_.clear();
    auto due = taps_.begin();
    // A tap set for 2.0 is already due at 1.99995, since the limit is 1.9999.
    while (due != taps_.end() && now >= due->time - kTolerance) {
        view.handleTouchBegan(kTouchId, due->x, due->y);
        touching_.push_back(*due);
        ++due;
    }
    taps_.erase(taps_.begin(), due);
    auto backDue = backKeys_.begin();
    while (backDue != backKeys_.end() && now >= *backDue - kTolerance) {
        view.handleKeyReleased(engine::KeyCode::BACK);
        ++backDue;
    }
    backKeys_.erase(backKeys_.begin(), backDue);
}

std::vector<std::string> FrameScript::shotsDue(double now)
{
    std::vector<std::string> files;
    auto due = shots_.begin();
    while (due != shots_.end() && now >= due->time - kTolerance) {
        files.push_back(due->file);
        ++due;
    }
    shots_.erase(shots_.begin(), due);
    return files;
}

bool FrameScript::done() const
{
    // A tap still held down counts as unfinished, so its release is not lost when the lists run
    // empty.
    return taps_.empty() && shots_.empty() && touching_.empty() && backKeys_.empty();
}

}  // namespace desktop
