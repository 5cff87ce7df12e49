/*
 * Plays the host for the engine glue: sets the game's folders, starts the glue, gives it a surface
 * and then asks it for frames until the game stops or the time is up. The headless and windowed
 * loops keep the same order: scripted input, one frame, then the screenshots due after it. They
 * differ in their clock, as headless time is counted in fixed steps while window time is measured.
 * Failed or unreached screenshots end up in the exit status.
 */
#include "game_runner.h"

#include "desktop_paths.h"
#include "frame_script.h"
#include "sdl_window.h"
#include "sound_output.h"

#include "platform/engine_glue.h"
#include "render_gl/framebuffer_readback.h"
#include "render_gl/offscreen_surface.h"
#include "render_gl/png_file.h"

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/gl_view.h"
#include "engine/log.h"

#include <SDL.h>

#include <functional>
#include <limits>
#include <optional>

namespace desktop {

namespace {

constexpr const char* kViewName = "grevo";
constexpr double kTolerance = 1e-4;

engine::Director& director()
{
    return *engine::Director::getInstance();
}

// False when a screenshot due now could not be written (the others are still tried).
bool writeShots(FrameScript& script, double now, const std::function<render_gl::RgbImage()>& readBack)
{
    // The picture is read back only inside the loop, so a frame with no shot due costs no
    // framebuffer read.
    bool allWritten = true;
    for (const std::string& file : script.shotsDue(now)) {
        if (render_gl::writePng(readBack(), file)) {
            engine::log("grevo: screenshot at %.3f s written to %s", now, file.c_str());
        } else {
            allWritten = false;
        }
    }
    return allWritten;
}

// A scripted run that lost a screenshot it was asked for has failed, though the game itself ran on: one
// that could not be written, or one whose time the run never reached (it ended first).
int exitStatus(FrameScript& script, bool shotsWritten)
{
    bool allTaken = shotsWritten;
    // At infinity every shot still waiting counts as due, so this lists exactly those the loop
    // never got to.
    for (const std::string& file : script.shotsDue(std::numeric_limits<double>::infinity())) {
        engine::log("grevo: the run ended before the screenshot %s was due", file.c_str());
        allTaken = false;
    }
    if (!shotsWritten) {
        engine::log("grevo: a screenshot could not be written");
    }
    return allTaken ? 0 : 1;
}

// An explicit limit wins over the script, even when events remain. With a limit of 2 s the run
// stops once `now` reaches 1.9999, so a sum that rounding left just under 2 does not cost another
// frame. A windowed run without a limit never ends here.
bool timeIsUp(const RunnerOptions& options, const FrameScript& script, double now)
{
    if (options.seconds) {
        return now >= *options.seconds - kTolerance;
    }
    return options.headless && script.done();
}

int runHeadless(platform::EngineGlue& glue, const RunnerOptions& options)
{
    engine::AudioEngine::getInstance()->setBackend(makeSoundOutput(true));
    std::unique_ptr<render_gl::OffscreenSurface> surface =
        render_gl::OffscreenSurface::create(options.width, options.height);
    // The null check comes first, so the glue is told of a surface only when one exists.
    if (surface == nullptr || !glue.surfaceCreated(options.width, options.height)) {
        return 1;
    }
    FrameScript script(options);
    // Fetched only after surfaceCreated, because that call makes the GL view.
    engine::GLView& view = *director().getOpenGLView();
    // Fixed steps of the frame period the game asked for, as fast as they draw.
    const double period = director().getAnimationInterval();
    std::uint64_t frames = 0;
    double now = 0.0;
    bool shotsWritten = true;
    bool running = true;
    while (running && !timeIsUp(options, script, now)) {
        script.beforeFrame(now, view);
        running = glue.frame(period);
        // Multiplying the frame count instead of adding up periods keeps rounding errors from
        // piling up: at 1/60 s, frame 120 ends at 2 s.
        now = static_cast<double>(++frames) * period;
        // writeShots stands left of && so that it still runs after an earlier failure; the other
        // way round, one lost shot would skip all later ones.
        shotsWritten = writeShots(script, now, [&surface] { return surface->readPixels(); }) && shotsWritten;
    }
    glue.end();
    return exitStatus(script, shotsWritten);
}

int runInWindow(platform::EngineGlue& glue, const RunnerOptions& options)
{
    std::unique_ptr<SdlWindow> window = SdlWindow::create(kViewName, options.width, options.height,
                                                          engine::GLView::getGLContextAttrs());
    if (window == nullptr) {
        return 1;
    }
    engine::AudioEngine::getInstance()->setBackend(makeSoundOutput(false));
    if (!glue.surfaceCreated(window->drawableWidth(), window->drawableHeight())) {
        // Taken out while the window still exists, as at the normal end of the run.
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        return 1;
    }
    FrameScript script(options);
    engine::GLView& view = *director().getOpenGLView();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    // Seconds since `start`. The counters are subtracted as integers first, so large tick values
    // lose no precision in the conversion.
    const auto clock = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency; };
    // Asks for the drawable size at each shot, since it can differ from the requested window size.
    const auto readWindow = [&window] {
        return render_gl::readFramebuffer(window->drawableWidth(), window->drawableHeight());
    };
    double now = 0.0;
    // The first frame counts no time.
    std::optional<double> lastFrameStart;
    bool shotsWritten = true;
    bool running = true;
    while (running && !timeIsUp(options, script, now)) {
        // A closed window leaves the loop before another frame, but still goes through glue.end()
        // and the check for missed shots.
        if (!window->pumpEvents(view)) {
            break;
        }
        script.beforeFrame(now, view);
        const double frameStart = clock();
        // The step is the distance between frame starts, so drawing, presenting and sleeping all
        // count: starts at 1.000 and 1.017 s give 0.017.
        running = glue.frame(lastFrameStart ? frameStart - *lastFrameStart : 0.0);
        lastFrameStart = frameStart;
        now = clock();
        // Must come before present(), as the back buffer's contents are not guaranteed after a
        // swap.
        shotsWritten = writeShots(script, now, readWindow) && shotsWritten;
        window->present();
        // Paced to the game's frame period when the display does not wait for its refresh.
        const double next = frameStart + director().getAnimationInterval();
        // Read again because present() may have waited for the display. With a start at 1.000, a
        // period of 1/60 s and `now` at 1.010, about 6.7 ms remain and the cast cuts the delay to
        // 6. A frame that is already late gets no delay.
        now = clock();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
            now = clock();
        }
    }
    glue.end();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    return exitStatus(script, shotsWritten);
}

}  // namespace

int runGame(const RunnerOptions& options)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourceFolder());
    // A failure here is only logged and the run goes on, unlike a failed glue start, which ends it
    // with 1.
    if (!files->setWritablePath(writableFolder())) {
        engine::log("grevo: the writable folder %s cannot be made", writableFolder().c_str());
    }
    platform::EngineGlue glue;
    if (!glue.start()) {
        return 1;
    }
    return options.headless ? runHeadless(glue, options) : runInWindow(glue, options);
}

}  // namespace desktop
