// Headless testing: a fresh engine per test, a fixed-step frame loop, input injection and observation.
#pragma once

#include "engine/event.h"
#include "engine/event_listener.h"
#include "engine/geometry.h"
#include "engine/recording_renderer.h"
#include "engine/scheduler.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Node;
class Scene;

namespace headless {

// A fresh engine: no scenes, schedules, actions or listeners, an empty pool, not ended, the reset hooks run,
// a recording renderer, and a GL view of 960 x 640 pixels without a design resolution. dt back to 1/60.
void reset();

// The fixed dt of every frame (1/60 by default; 1/64 gives binary-exact boundaries).
void setFrameDt(float dt);
float frameDt();

// Runs frames at the fixed dt; frames do not run while the animation is stopped or after the end.
void step(int frames = 1);
// Steps until the condition holds (checked before each frame), within maxFrames; true if it held.
bool stepUntil(const std::function<bool()>& condition, int maxFrames);
// Frames run and the time they covered, since the reset.
std::uint64_t frameCount();
double elapsed();

// For work on engine workers: blocks until the hand-over queue has work or the wall-clock limit passed,
// then steps one frame (so the work runs). True when work had arrived.
bool waitForHandOver(std::chrono::milliseconds limit);

void setFrameSize(float width, float height);
void setDesignResolution(float width, float height);

// Input through the real dispatcher, dispatched at the call; locations in design points.
void touchBegan(int touchId, const Vec2& location);
void touchMoved(int touchId, const Vec2& location);
void touchEnded(int touchId, const Vec2& location);
void touchCancelled(int touchId, const Vec2& location);
void tap(const Vec2& location, int touchId = 0);
// Began at `from`, then `moves` moved events along the line, one frame apart, and ended at `to`.
void drag(const Vec2& from, const Vec2& to, int moves, int touchId = 0);
void keyReleased(KeyCode keyCode);

// What the last frame drew.
RecordingRenderer& renderer();

Scene* runningScene();
std::size_t sceneStackDepth();
bool isTransitionRunning();
std::size_t runningActionCount(const Node* node);
std::vector<ScheduleKey> scheduledKeys(const void* target);

struct ListenerInfo {
    EventListener* listener = nullptr;
    int fixedPriority = 0;
    Node* node = nullptr;
    bool paused = false;
};
// In the order an event of that type asks them.
std::vector<ListenerInfo> listeners(EventListener::Type type = EventListener::Type::TouchOneByOne);

}  // namespace headless
}  // namespace engine
