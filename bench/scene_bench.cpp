// One frame of the busiest machine scene: machine 1 (its egg column and fire trail beside the reels) during
// a big win, with the banner, the money rain and the winning lines on screen. Headless against the recording
// renderer (time per node), and rendered into a 960 x 640 offscreen surface by the GL renderer, where the
// real time is the whole frame and the CPU time the main thread's own share of it (visit, batching and GL
// calls; the rest is Mesa's rasteriser threads).
#include "BigWinDialogEx.h"
#include "DataCenter.h"
#include "Game1.h"

#include "render_gl/gl_renderer.h"
#include "render_gl/offscreen_surface.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace headless = engine::headless;

// A throw-away folder for the player data of one benchmark.
class DataFolder {
public:
    DataFolder()
    {
        char pattern[] = "/tmp/scene-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    std::string path;
};

std::size_t nodesBelow(const engine::Node* node)
{
    std::size_t count = 1;
    for (const engine::Node* child : node->getChildren()) {
        count += nodesBelow(child);
    }
    return count;
}

// A new player's first spin on machine 1 shows the scripted window of new installers, a big win; the scene
// is left 1.5 s into the banner, when the rain is at its thickest. Null when the big win did not come.
Game1* stageBigWin(const DataFolder& folder)
{
    engine::FileUtils::getInstance()->setWritablePath(folder.path + "writable");
    engine::SettingsStore::getInstance()->open(folder.path + "settings");
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    headless::setFrameSize(960.0f, 640.0f);
    headless::setDesignResolution(960.0f, 640.0f);
    srand48(1);
    Game1* game = Game1::create();
    engine::Director::getInstance()->runWithScene(wrapInScene(game));
    headless::step();
    game->menuSpinNor(nullptr);
    const bool bigWin = headless::stepUntil(
        [game] {
            for (const engine::Node* child : game->getChildren()) {
                if (dynamic_cast<const BigWinDialogEx*>(child) != nullptr) {
                    return true;
                }
            }
            return false;
        },
        60 * 8);
    headless::step(90);
    return bigWin ? game : nullptr;
}

// Frames of no time keep the scene at its busiest moment while every phase of the frame still runs.
void runFrames(benchmark::State& state, bool finishGl)
{
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(0.0f);
        if (finishGl) {
            // llvmpipe draws when the GL is flushed: the frame counts once it is on the surface.
            glFinish();
        }
    }
}

void BM_BusiestMachineSceneFrameHeadless(benchmark::State& state)
{
    headless::reset();
    DataFolder folder;
    if (stageBigWin(folder) == nullptr) {
        state.SkipWithError("no big win on the first spin");
        return;
    }
    const std::size_t nodes = nodesBelow(headless::runningScene());
    runFrames(state, false);
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["time_per_node"] = benchmark::Counter(
        static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    headless::reset();
}

void BM_BusiestMachineSceneFrameRendered(benchmark::State& state)
{
    headless::reset();
    std::unique_ptr<render_gl::OffscreenSurface> surface = render_gl::OffscreenSurface::create(960, 640);
    std::unique_ptr<render_gl::GLRenderer> renderer = surface ? render_gl::GLRenderer::create() : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    engine::Director::getInstance()->setRenderer(std::move(renderer));
    DataFolder folder;
    if (stageBigWin(folder) == nullptr) {
        state.SkipWithError("no big win on the first spin");
        headless::reset();
        return;
    }
    // The frames of the staging are still queued in the GL: they are drawn before the timing starts.
    glFinish();
    state.counters["nodes"] = static_cast<double>(nodesBelow(headless::runningScene()));
    runFrames(state, true);
    // The engine lets the GL renderer go while its context still lives.
    headless::reset();
    surface.reset();
}

BENCHMARK(BM_BusiestMachineSceneFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestMachineSceneFrameRendered)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
