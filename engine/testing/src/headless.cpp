#include "engine/testing/headless.h"

#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine::headless {

namespace {

struct LoopState {
    float dt = 1.0f / 60.0f;
    double elapsed = 0.0;
};

LoopState& state()
{
    static LoopState loop;
    return loop;
}

Director& director()
{
    return *Director::getInstance();
}

GLView& view()
{
    if (director().getOpenGLView() == nullptr) {
        director().setOpenGLView(GLView::create("headless"));
    }
    return *director().getOpenGLView();
}

EventDispatcher& dispatcher()
{
    return *director().getEventDispatcher();
}

}  // namespace

void reset()
{
    director().reset();
    state() = LoopState{};
    view();
    AutoreleasePool::drain();
}

void setFrameDt(float dt)
{
    state().dt = dt;
}

float frameDt()
{
    return state().dt;
}

void step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t before = director().getTotalFrames();
        director().mainLoop(state().dt);
        if (director().getTotalFrames() != before) {
            state().elapsed += state().dt;
        }
    }
}

bool stepUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        step();
    }
    return condition();
}

std::uint64_t frameCount()
{
    return director().getTotalFrames();
}

double elapsed()
{
    return state().elapsed;
}

bool waitForHandOver(std::chrono::milliseconds limit)
{
    const bool arrived = MainThreadQueue::waitForWork(limit);
    step();
    return arrived;
}

void setFrameSize(float width, float height)
{
    view().setFrameSize(width, height);
}

void setDesignResolution(float width, float height)
{
    view().setDesignResolutionSize(width, height, ResolutionPolicy::SHOW_ALL);
}

void touchBegan(int touchId, const Vec2& location)
{
    dispatcher().dispatchTouch(EventTouch::Phase::Began, touchId, location);
}

void touchMoved(int touchId, const Vec2& location)
{
    dispatcher().dispatchTouch(EventTouch::Phase::Moved, touchId, location);
}

void touchEnded(int touchId, const Vec2& location)
{
    dispatcher().dispatchTouch(EventTouch::Phase::Ended, touchId, location);
}

void touchCancelled(int touchId, const Vec2& location)
{
    dispatcher().dispatchTouch(EventTouch::Phase::Cancelled, touchId, location);
}

void tap(const Vec2& location, int touchId)
{
    touchBegan(touchId, location);
    touchEnded(touchId, location);
}

void drag(const Vec2& from, const Vec2& to, int moves, int touchId)
{
    touchBegan(touchId, from);
    for (int i = 1; i <= moves; ++i) {
        step();
        touchMoved(touchId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    }
    touchEnded(touchId, to);
}

void keyReleased(KeyCode keyCode)
{
    dispatcher().dispatchKeyReleased(keyCode);
}

RecordingRenderer& renderer()
{
    auto* recording = dynamic_cast<RecordingRenderer*>(director().getRenderer());
    if (recording == nullptr) {
        log("headless: the director draws with another renderer; installing a recording one");
        auto fresh = std::make_unique<RecordingRenderer>();
        recording = fresh.get();
        director().setRenderer(std::move(fresh));
    }
    return *recording;
}

Scene* runningScene()
{
    return director().getRunningScene();
}

std::size_t sceneStackDepth()
{
    return director().getSceneStackDepth();
}

bool isTransitionRunning()
{
    return director().isTransitionRunning();
}

std::size_t runningActionCount(const Node* node)
{
    return director().getActionManager()->getNumberOfRunningActionsInTarget(node);
}

std::vector<ScheduleKey> scheduledKeys(const void* target)
{
    return director().getScheduler()->getScheduledKeys(target);
}

std::vector<ListenerInfo> listeners(EventListener::Type type)
{
    std::vector<ListenerInfo> result;
    for (EventListener* listener : dispatcher().getListenersInDispatchOrder(type)) {
        result.push_back({listener, listener->getFixedPriority(), listener->getAssociatedNode(), listener->isPaused()});
    }
    return result;
}

}  // namespace engine::headless
