/*
 * Drives the game frame by frame and keeps the scene stack. The run, replace, push and pop calls
 * change only stack_; applySceneChange compares its top with runningScene_ at the start of the
 * next frame and does the entering, exiting and cleanup then. A transition takes a stack slot like
 * any scene until finishTransition puts its incoming scene there. Ending is deferred too: end sets
 * a flag, and the next mainLoop call tears everything down instead of drawing.
 */
#include "engine/director.h"

#include "engine/action_manager.h"
#include "engine/engine_hooks.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/recording_renderer.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/transition.h"
#include "frame_tick.h"

#include <algorithm>

namespace engine {

namespace {

constexpr double kLongestRealTimeFrame = 0.1;

// Gives null for a null scene too, so callers need no separate test for "nothing runs".
TransitionScene* asTransition(Scene* scene)
{
    return dynamic_cast<TransitionScene*>(scene);
}

}  // namespace

Director* Director::getInstance()
{
    // Never destroyed: nodes may still be released during static destruction.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<RecordingRenderer>())
{
}

bool Director::isInStack(const Scene* scene) const
{
    return std::find(stack_.begin(), stack_.end(), scene) != stack_.end();
}

bool Director::isTransitionRunning() const
{
    return asTransition(runningScene_.get()) != nullptr;
}

void Director::runWithScene(Scene* scene)
{
    if (scene == nullptr) {
        log("Director::runWithScene: the scene is null");
        return;
    }
    if (!stack_.empty()) {
        log("Director::runWithScene: a scene already runs; use replaceScene");
        return;
    }
    stack_.emplace_back(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (scene == nullptr) {
        log("Director::replaceScene: the scene is null");
        return;
    }
    if (stack_.empty()) {
        stack_.emplace_back(scene);
        return;
    }
    stack_.back().reset(scene);
}

void Director::pushScene(Scene* scene)
{
    if (scene == nullptr) {
        log("Director::pushScene: the scene is null");
        return;
    }
    stack_.emplace_back(scene);
}

void Director::popScene()
{
    if (stack_.size() <= 1) {
        log("Director::popScene: no scene below the top one");
        return;
    }
    stack_.pop_back();
}

// Only the stack slot changes here: with stack [A, T] and B coming in, it becomes [A, B] while T
// still runs. The next applySceneChange sees the difference and completes the transition. A call
// for a transition that isn't running changes nothing.
void Director::finishTransition(TransitionScene* transition)
{
    if (transition == nullptr || runningScene_ != transition) {
        return;
    }
    Scene* incoming = transition->getInScene();
    for (Retained<Scene>& entry : stack_) {
        if (entry == transition) {
            entry.reset(incoming);
        }
    }
}

// Needs a running transition. The incoming scene takes the stack slot first, then the outgoing
// scene and the transition are retired. The incoming scene gets no onEnter, because it had one
// when the transition started.
void Director::completeTransition()
{
    auto* transition = asTransition(runningScene_.get());
    finishTransition(transition);
    Scene* incoming = transition->getInScene();
    if (Retained<Scene> outgoing = transition->takeOutScene()) {
        if (outgoing->isRunning()) {
            outgoing->onExit();
        }
        // A scene covered by a push is still on the stack and runs again after a pop, so it exits
        // without cleanup.
        if (!isInStack(outgoing.get())) {
            outgoing->cleanup();
        }
        outgoing.releaseThroughPool();
    }
    transition->onExit();
    transition->cleanup();
    runningScene_.releaseThroughPool();
    runningScene_.reset(incoming);
}

void Director::applySceneChange()
{
    Scene* next = stack_.empty() ? nullptr : stack_.back().get();
    if (next == runningScene_) {
        return;
    }
    // Completing replaces only stack entries equal to the running transition, and next was just
    // found to differ from it, so next is still the top afterwards. After an ordinary finish it is
    // the incoming scene, and nothing remains to be done.
    if (asTransition(runningScene_.get()) != nullptr) {
        completeTransition();
        if (next == runningScene_) {
            return;
        }
    }
    if (auto* transition = asTransition(next)) {
        // The outgoing scene keeps running under the transition, which now holds it.
        transition->start(runningScene_.get());
        runningScene_.reset(transition);
        transition->onEnter();
        transition->getInScene()->onEnter();
        return;
    }
    if (runningScene_ != nullptr) {
        runningScene_->onExit();
        if (!isInStack(runningScene_.get())) {
            runningScene_->cleanup();
        }
    }
    runningScene_.releaseThroughPool();
    runningScene_.reset(next);
    if (next != nullptr) {
        next->onEnter();
    }
}

// The order counts: queued events reach the scene just switched in, and actions, updates, timers
// and posted work all run before drawing, so their effects show in the same frame. The pool drains
// once drawing is over. Calls that return early don't count as frames.
void Director::mainLoop(float dt)
{
    if (ended_ || !animating_) {
        return;
    }
    if (endRequested_) {
        performEnd();
        return;
    }
    applySceneChange();
    eventDispatcher_->dispatchQueuedEvents();
    // The frame's start point: anything made from here on first counts in the next frame.
    detail::advanceFrameTick();
    actionManager_->update(dt);
    scheduler_->runUpdates(dt);
    scheduler_->runTimers(dt);
    MainThreadQueue::runPosted();
    drawScene();
    AutoreleasePool::drain();
    ++totalFrames_;
}

// Turns clock readings into steps. Going from 10.0 to 10.25 seconds gives 0.1 instead of 0.25, so
// a stall causes no big jump, and a clock that runs backwards gives 0. The first frame after
// startAnimation or reset also gets 0.
void Director::mainLoopAtTime(double nowSeconds)
{
    if (ended_ || !animating_) {
        return;
    }
    double dt = 0.0;
    if (restartClock_) {
        restartClock_ = false;
    } else {
        dt = std::clamp(nowSeconds - lastFrameTime_, 0.0, kLongestRealTimeFrame);
    }
    lastFrameTime_ = nowSeconds;
    mainLoop(static_cast<float>(dt));
}

void Director::drawScene()
{
    renderer_->beginFrame();
    if (runningScene_ != nullptr) {
        runningScene_->visit(renderer_.get(), Mat4::IDENTITY, 0);
    }
    renderer_->render();
}

void Director::end()
{
    endRequested_ = true;
}

void Director::releaseAllScenes()
{
    Retained<Scene> running = std::move(runningScene_);
    const Scene* wasRunning = running.get();
    if (running != nullptr) {
        if (auto* transition = asTransition(running.get())) {
            if (Retained<Scene> outgoing = transition->takeOutScene()) {
                if (outgoing->isRunning()) {
                    outgoing->onExit();
                }
                outgoing->cleanup();
                outgoing.releaseThroughPool();
            }
            Scene* incoming = transition->getInScene();
            if (incoming->isRunning()) {
                incoming->onExit();
            }
            incoming->cleanup();
        }
        if (running->isRunning()) {
            running->onExit();
        }
        running->cleanup();
        running.releaseThroughPool();
    }
    // Swapped into a local, so a cleanup that pushes or pops scenes can't disturb the loop. The
    // scene that was running had its cleanup above and is only let go here.
    std::vector<Retained<Scene>> stack;
    stack.swap(stack_);
    for (Retained<Scene>& scene : stack) {
        if (scene != wasRunning) {
            scene->cleanup();
        }
        scene.releaseThroughPool();
    }
}

// Scenes go first, while the scheduler, actions and listeners they may use during exit still
// exist. ended_ is set last; from then on mainLoop does nothing and the dispatcher drops input,
// until reset.
void Director::performEnd()
{
    endRequested_ = false;
    releaseAllScenes();
    // The services stop and join their workers here, and the settings store flushes itself.
    runEndHooks();
    // Emptied once the workers are stopped, so that nothing they handed over on their way out stays queued.
    MainThreadQueue::clear();
    scheduler_->unscheduleAll();
    actionManager_->discardAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->clearInput();
    AutoreleasePool::drain();
    ended_ = true;
    log("Director: ended");
}

void Director::stopAnimation()
{
    animating_ = false;
}

void Director::startAnimation()
{
    animating_ = true;
    restartClock_ = true;
}

void Director::setOpenGLView(GLView* view)
{
    glView_.reset(view);
}

Size Director::getWinSize() const
{
    return glView_ != nullptr ? glView_->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const
{
    return glView_ != nullptr ? glView_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return glView_ != nullptr ? glView_->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer)
{
    if (renderer == nullptr) {
        log("Director::setRenderer: the renderer is null");
        return;
    }
    renderer_ = std::move(renderer);
}

// Tears down as performEnd does, but runs the reset hooks instead of the end hooks and leaves the
// director ready for a new runWithScene. The hooks run after the scenes are gone; the file paths
// and the engine's random numbers are restored through them.
void Director::reset()
{
    releaseAllScenes();
    actionManager_->discardAll();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->clearInput();
    MainThreadQueue::clear();
    AutoreleasePool::drain();
    // Nodes destroyed by the drain may have released more objects.
    actionManager_->discardAll();
    AutoreleasePool::drain();
    runResetHooks();
    endRequested_ = false;
    ended_ = false;
    animating_ = true;
    restartClock_ = true;
    displayStats_ = false;
    keepScreenOn_ = false;
    animationInterval_ = 1.0 / 60.0;
    totalFrames_ = 0;
    setOpenGLView(nullptr);
    renderer_ = std::make_unique<RecordingRenderer>();
}

}  // namespace engine
