// Composite actions: sequence, spawn, repeat, repeat-forever and the targeted action. They drive the very
// actions given to them, never copies.
#pragma once

#include "engine/action.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs its elements one after the other; an element starts when the one before it ends, and the time left
// over goes to the next element in the same step. Elements due in one step all run in that step, in order.
class Sequence : public ActionInterval {
public:
    // A trailing null ends the list; any other null makes the result null (logged).
    template <class... Actions>
    static Sequence* create(Actions... actions)
    {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<Retained<FiniteTimeAction>> actions_;
    std::vector<double> ends_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its elements together, lasting as long as the longest. All start in its first step, in list order;
// every step updates the running ones in list order, so a later element wins a shared property.
class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(Actions... actions)
    {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<Retained<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    bool started_ = false;
};

// Runs an action a number of times: each round starts it again, with stop() between rounds.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Retained<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned round_ = 0;
    bool innerStarted_ = false;
};

// Repeats an interval action until it is stopped, restarting it at most once per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }

private:
    Retained<ActionInterval> inner_;
    bool innerStarted_ = false;
};

// Runs an action on another node, which it holds; it lasts as long as that action.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    ~TargetedAction() override;
    bool init(Node* target, FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Node* getForcedTarget() const { return forcedTarget_.get(); }

private:
    Retained<Node> forcedTarget_;
    Retained<FiniteTimeAction> inner_;
};

}  // namespace engine
