// The director: the scene stack, the frame loop and its phases, the GL view, end, and stop/start of animation.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
public:
    static Director* getInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Scene requests edit the stack at the call; the switch happens at the start of the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // The scene that is entered, drawn and given input; during a transition, the transition.
    Scene* getRunningScene() const { return runningScene_.get(); }
    std::size_t getSceneStackDepth() const { return stack_.size(); }
    bool isTransitionRunning() const;

    // One frame of dt seconds: end, scene switch, input, actions, updates, timers, hand-over, draw, pool.
    void mainLoop(float dt);
    // One frame at the given time (seconds, any steady clock): dt is measured, at most 0.1 s, and 0 for the
    // first frame after a start or restart.
    void mainLoopAtTime(double nowSeconds);

    // Takes effect at the start of the next frame.
    void end();
    bool isEnded() const { return ended_; }

    // While stopped no frame runs at all; everything is kept.
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return animating_; }

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return glView_.get(); }
    // The frame size until a design resolution is set, then the design size.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // The real-time runner's frame period.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setKeepScreenOn(bool keepOn) { keepScreenOn_ = keepOn; }
    bool isKeepScreenOn() const { return keepScreenOn_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);

    // Frames run since the start (or the last reset).
    std::uint64_t getTotalFrames() const { return totalFrames_; }

    // Back to a fresh engine: scenes, schedules, actions, listeners, the pool and the ended flag (tests).
    void reset();

private:
    friend class TransitionScene;
    // A transition's time is up: the stack gets its incoming scene, switched to at the next frame.
    void finishTransition(TransitionScene* transition);

    Director();
    ~Director() = default;

    bool isInStack(const Scene* scene) const;
    void applySceneChange();
    void completeTransition();
    void drawScene();
    void performEnd();
    void releaseAllScenes();

    std::vector<Retained<Scene>> stack_;
    Retained<Scene> runningScene_;
    Retained<GLView> glView_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;

    bool endRequested_ = false;
    bool ended_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    bool keepScreenOn_ = false;
    double animationInterval_ = 1.0 / 60.0;
    bool restartClock_ = true;
    double lastFrameTime_ = 0.0;
    std::uint64_t totalFrames_ = 0;
};

}  // namespace engine
