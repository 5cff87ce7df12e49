// The runner's timetable: which scripted taps and back keys come before a frame and which screenshots follow it.
#pragma once

#include "runner_options.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GLView;
}

namespace desktop {

// Times count game seconds from the first frame; a time is reached within the engine's tolerance (1e-4 s),
// so a shot at 2 s follows the 120th frame at 1/60 s.
class FrameScript {
public:
    explicit FrameScript(const RunnerOptions& options);

    // Before a frame that starts at `now`: ends the taps begun before the previous frame, begins the taps
    // whose time has come (touch id 0, at their window pixel) and releases the back keys that are due,
    // through the view's input queue.
    void beforeFrame(double now, engine::GLView& view);
    // After a frame that ended at `now`: the files of the shots due now, in the order they were given.
    std::vector<std::string> shotsDue(double now);

    // Every tap has ended, every back key was pressed and every shot was taken.
    bool done() const;
    // When the last scripted event falls.
    double lastTime() const { return lastTime_; }

private:
    std::vector<ScheduledTap> taps_;
    std::vector<ScheduledShot> shots_;
    std::vector<ScheduledTap> touching_;
    std::vector<double> backKeys_;
    double lastTime_ = 0.0;
};

}  // namespace desktop
