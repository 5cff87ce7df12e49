/*
 * Moves the game through three states: no surface, running, ended. surfaceCreated() ties the
 * calling thread, a fresh GL renderer and the view together and launches the application the first
 * time; the other steps then pass admits() before they reach the director, its view or the
 * application. The director owns the renderer, and renderer_ only borrows it, so both are replaced
 * together in releaseRenderer(). Ended is final: frame() enters it when the game stops by itself,
 * endEngine() when the host ends it or the launch fails.
 */
#include "platform/engine_glue.h"

#include "platform/native_start.h"

#include "render_gl/gl_renderer.h"

#include "engine/application.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/recording_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

constexpr const char* kViewName = "grevo";
constexpr double kLongestFrame = 0.1;

engine::Director& director()
{
    return *engine::Director::getInstance();
}

}  // namespace

bool EngineGlue::start()
{
    // The hook runs only while no application exists, so a repeated start() asks for the context
    // attributes again but makes no second application.
    if (engine::Application::getInstance() == nullptr) {
        game_native_start(nullptr, nullptr);
    }
    engine::Application* application = engine::Application::getInstance();
    if (application == nullptr) {
        engine::log("EngineGlue: the start hook made no application");
        return false;
    }
    application->initGLContextAttrs();
    return true;
}

bool EngineGlue::ensureStarted()
{
    return engine::Application::getInstance() != nullptr || start();
}

// The order of the checks decides which reason is logged. The last one is reached when a render
// thread is known but the renderer could not be made for its newest surface.
bool EngineGlue::admits(const char* step) const
{
    if (state_ == State::Ended) {
        engine::log("EngineGlue: %s after the end, ignored", step);
        return false;
    }
    // Read once, so that both comparisons below see the same thread; a default-made id stands for
    // no thread.
    const std::thread::id renderThread = renderThread_;
    if (renderThread == std::thread::id()) {
        engine::log("EngineGlue: %s before the surface exists, ignored", step);
        return false;
    }
    if (std::this_thread::get_id() != renderThread) {
        engine::log("EngineGlue: %s off the render thread, ignored", step);
        return false;
    }
    if (state_ == State::NoSurface) {
        engine::log("EngineGlue: %s without a surface to draw on, ignored", step);
        return false;
    }
    return true;
}

bool EngineGlue::surfaceCreated(int width, int height)
{
    if (state_ == State::Ended) {
        engine::log("EngineGlue: surface created after the end, ignored");
        return false;
    }
    if (width <= 0 || height <= 0) {
        engine::log("EngineGlue: a surface of %d x %d pixels cannot be drawn on", width, height);
        return false;
    }
    if (!ensureStarted()) {
        return false;
    }
    // A host may make a new render thread along with a new surface.
    renderThread_ = std::this_thread::get_id();
    if (renderer_ != nullptr) {
        // A surface created again comes with a new context; the old one took its objects with it.
        renderer_->abandonContext();
        // Must follow abandonContext(), as replacing the renderer destroys it with the new context
        // current. It also leaves the director a working renderer should create() fail below.
        releaseRenderer();
    }
    std::unique_ptr<render_gl::GLRenderer> renderer = render_gl::GLRenderer::create();
    if (renderer == nullptr) {
        state_ = State::NoSurface;
        engine::log("EngineGlue: no GL renderer in this context; nothing runs until the next surface");
        return false;
    }
    renderer_ = renderer.get();
    director().setRenderer(std::move(renderer));
    const engine::Size size(static_cast<float>(width), static_cast<float>(height));
    if (engine::GLView* view = director().getOpenGLView()) {
        view->setFrameSize(size.width, size.height);
    } else {
        director().setOpenGLView(engine::GLView::createWithFrameSize(kViewName, size));
    }
    // Set before the launch, so that a step called from within launch() on this thread is
    // admitted.
    state_ = State::Running;
    if (!launched_) {
        // Set before the call, so launch() is tried once only; a failed launch ends the glue, and
        // later surfaces are refused.
        launched_ = true;
        if (!engine::Application::getInstance()->launch()) {
            engine::log("EngineGlue: the application did not launch");
            endEngine();
            return false;
        }
    }
    return true;
}

void EngineGlue::surfaceChanged(int width, int height)
{
    if (!admits("surface changed")) {
        return;
    }
    if (width <= 0 || height <= 0) {
        engine::log("EngineGlue: a surface of %d x %d pixels cannot be drawn on, size kept", width, height);
        return;
    }
    director().getOpenGLView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

bool EngineGlue::frame(double secondsSinceLastFrame)
{
    if (!admits("frame")) {
        // A frame refused for its thread or for want of a surface still returns true, so the host
        // does not take it for the game's end.
        return state_ != State::Ended;
    }
    double dt = secondsSinceLastFrame;
    // NaN must be caught here, as std::min would hand it on. A frame of 0.5 s counts as 0.1 s, but
    // an infinite or negative one as 0.
    if (!std::isfinite(dt) || dt < 0.0) {
        engine::log("EngineGlue: a frame of %f s counts as none", dt);
        dt = 0.0;
    }
    director().mainLoop(static_cast<float>(std::min(dt, kLongestFrame)));
    if (director().isEnded()) {
        engine::log("EngineGlue: the game has ended");
        releaseRenderer();
        state_ = State::Ended;
        return false;
    }
    return true;
}

void EngineGlue::pause()
{
    if (admits("pause")) {
        engine::Application::getInstance()->enterBackground();
    }
}

void EngineGlue::resume()
{
    if (admits("resume")) {
        engine::Application::getInstance()->enterForeground();
    }
}

void EngineGlue::touchBegan(int id, float x, float y)
{
    if (admits("touch began")) {
        touches_.insert(id);
        director().getOpenGLView()->handleTouchBegan(id, x, y);
    }
}

void EngineGlue::touchMoved(int id, float x, float y)
{
    if (admits("touch moved") && isKnownTouch(id, "moved")) {
        director().getOpenGLView()->handleTouchMoved(id, x, y);
    }
}

void EngineGlue::touchEnded(int id, float x, float y)
{
    if (admits("touch ended") && isKnownTouch(id, "ended")) {
        // Forgotten before the view hears of it, so a second end or cancel for this id is ignored
        // until it begins again.
        touches_.erase(id);
        director().getOpenGLView()->handleTouchEnded(id, x, y);
    }
}

void EngineGlue::touchCancelled(int id, float x, float y)
{
    if (admits("touch cancelled") && isKnownTouch(id, "cancelled")) {
        touches_.erase(id);
        director().getOpenGLView()->handleTouchCancelled(id, x, y);
    }
}

bool EngineGlue::isKnownTouch(int id, const char* phase) const
{
    if (touches_.count(id) == 0) {
        engine::log("EngineGlue: touch %d %s but never began, ignored", id, phase);
        return false;
    }
    return true;
}

void EngineGlue::backKey()
{
    if (admits("back key")) {
        director().getOpenGLView()->handleKeyReleased(engine::KeyCode::BACK);
    }
}

// After the game has ended by itself, the first call finds endCalled_ false, sets it and returns
// quietly; a second one finds it true and goes on to admits(), which logs it. While the game runs,
// the flag is left alone until the end is admitted.
void EngineGlue::end()
{
    // The game ended by itself (its back key): the host's end that follows is the expected one.
    if (state_ == State::Ended && !endCalled_.exchange(true)) {
        return;
    }
    if (!admits("end")) {
        return;
    }
    endCalled_ = true;
    endEngine();
}

void EngineGlue::endEngine()
{
    // The director may have ended already, for example during a failed launch; then only the
    // glue's own state is left to clear.
    if (!director().isEnded()) {
        director().end();
        // The end is carried out by a frame, which also runs while the game is in the background.
        director().startAnimation();
        director().mainLoop(0.0f);
    }
    // Comes after the last frame, so that the scenes are taken down while the GL renderer is still
    // in place.
    releaseRenderer();
    touches_.clear();
    state_ = State::Ended;
}

// Puts a renderer without GL in the director's hands, which drops the GL one. Unless that one was
// abandoned, its context must still be current here. The borrowed pointer is cleared as it would
// dangle.
void EngineGlue::releaseRenderer()
{
    director().setRenderer(std::make_unique<engine::RecordingRenderer>());
    renderer_ = nullptr;
}

}  // namespace platform
