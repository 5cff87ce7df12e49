// The engine glue: the steps with which a host runs the game (surface, frames, life cycle, input, end).
#pragma once

#include <atomic>
#include <set>
#include <thread>

namespace render_gl {
class GLRenderer;
}

namespace platform {

// The library the host loads keeps one for its native entries, the desktop runner its own; one of them per
// process, as the engine is. Every step but start() runs on the render thread: the thread that created the
// surface, with its GL context current. A step called before the surface exists, after the end, or on
// another thread does nothing and logs.
class EngineGlue {
public:
    EngineGlue() = default;
    EngineGlue(const EngineGlue&) = delete;
    EngineGlue& operator=(const EngineGlue&) = delete;

    // Runs the game's start hook once, which makes the application, and lets it choose the GL context
    // attributes (engine::GLView::getGLContextAttrs()). False, with a log line, when there is no application.
    bool start();

    // A GL context is current on this thread, which renders from now on, for a surface of width x height
    // pixels. The first time: the GL renderer, the GL view of that size and the application's launch (its first
    // scene runs from the first frame). Again later, the old context is gone: the renderer's GL objects are
    // made anew in this one and the view takes the size. False, with a log line, when nothing can be drawn.
    bool surfaceCreated(int width, int height);
    void surfaceChanged(int width, int height);

    // One frame of the main loop, given the seconds since the last one (at most 0.1 s of them count, as a
    // stalled frame must not rush the game). False once the game has ended, by itself or by end().
    bool frame(double secondsSinceLastFrame);

    // The app goes to the background (the settings store is flushed first) and comes back.
    void pause();
    void resume();

    // Points in surface pixels, y down. A touch moves, ends or is cancelled only after it began.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void backKey();

    // The app's end: the engine ends at once (scenes, workers, the settings store flushed) and the GL
    // renderer goes while its context is still current.
    void end();

    // Whether a step may run now on the calling thread; logs why not. For callers that must know before they
    // gather a step's arguments.
    bool admits(const char* step) const;

private:
    enum class State { NoSurface, Running, Ended };

    bool ensureStarted();
    void endEngine();
    void releaseRenderer();
    bool isKnownTouch(int id, const char* phase) const;

    std::atomic<State> state_{State::NoSurface};
    std::atomic<std::thread::id> renderThread_{};
    render_gl::GLRenderer* renderer_ = nullptr;
    bool launched_ = false;
    std::atomic<bool> endCalled_{false};
    std::set<int> touches_;
};

}  // namespace platform
