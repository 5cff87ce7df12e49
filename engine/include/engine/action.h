// The action bases: an action changes its target over time; interval actions have a duration, instant ones act once.
#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Captures the start state. Called when the action is run (or when a composite starts it).
    virtual void startWithTarget(Node* target);
    // Runs exactly once for every started action: when it finishes or when it is removed early.
    virtual void stop();
    // Advances by one frame's time.
    virtual void step(float dt) = 0;
    // Applies the (eased) fraction t of the way, 0 to 1.
    virtual void update(float t);
    virtual bool isDone() const;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = INVALID_TAG;
    bool running_ = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0.0f;
};

// Keeps its own elapsed time in double precision. A step adds dt; it finishes in the first step in which
// elapsed >= duration - 1e-4, and that step calls update(1) exactly.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Acts once, as update(1), in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace engine
