// The desktop runner's command line: window size, headless mode, run time, servers, screenshots, scripted taps
// and back keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A screenshot after the first frame that ends at or after `time` seconds.
struct ScheduledShot {
    double time = 0.0;
    std::string file;
};

// A touch (id 0) at a window pixel (y down, as screenshots show it), begun before the first frame that starts
// at or after `time` seconds and ended one frame later.
struct ScheduledTap {
    double time = 0.0;
    float x = 0.0f;
    float y = 0.0f;
};

struct RunnerOptions {
    int width = 960;
    int height = 640;
    bool headless = false;
    // The servers the game talks to, and the roots it trusts for them; empty: the game's own settings
    // and the system's trusted roots.
    std::string configUrl;
    std::string assetUrl;
    std::string caBundle;
    // Game time after which the runner ends the game; unset: until the game ends (or, headless, until the
    // last shot or tap is done).
    std::optional<double> seconds;
    std::vector<ScheduledShot> shots;
    std::vector<ScheduledTap> taps;
    // The back key, released before the first frame that starts at or after each of these times.
    std::vector<double> backKeys;
    bool helpAsked = false;
};

// The arguments after the program name. On a mistake: empty, with the reason in `error`.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& arguments, std::string& error);

const char* runnerUsage();

}  // namespace desktop
