#include "engine/actions_composite.h"

#include "engine/log.h"
#include "engine/node.h"
#include "frame_tick.h"

#include <algorithm>

namespace engine {

namespace {

// The elements of a list, with one trailing null accepted as the end marker. Empty when another is null.
bool collectElements(const std::vector<FiniteTimeAction*>& given, std::vector<Retained<FiniteTimeAction>>& out,
                     const char* kind)
{
    std::vector<FiniteTimeAction*> elements = given;
    if (!elements.empty() && elements.back() == nullptr) {
        elements.pop_back();
    }
    if (std::find(elements.begin(), elements.end(), nullptr) != elements.end()) {
        log("%s: an element is null", kind);
        return false;
    }
    for (FiniteTimeAction* element : elements) {
        out.emplace_back(element);
    }
    return true;
}

// Where an eased fraction t of a composite of the given duration stands, in seconds.
double timeAt(float t, double duration)
{
    // A fraction past 1 is cut to the full duration: 1.05 of 4 seconds gives 4. A negative one
    // gives a negative time, which fractionOf() raises to 0.
    return t >= 1.0f ? duration : static_cast<double>(t) * duration;
}

float fractionOf(double elapsed, double duration)
{
    // A zero-length action counts as complete, which also avoids dividing by zero.
    if (duration <= 0.0) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

}  // namespace

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions)
{
    return createWithInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (!collectElements(actions, actions_, "Sequence")) {
        return false;
    }
    double total = 0.0;
    for (const Retained<FiniteTimeAction>& action : actions_) {
        total += action->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t)
{
    const bool finishing = t >= 1.0f;
    const double now = timeAt(t, duration_);
    while (current_ < actions_.size()) {
        FiniteTimeAction* element = actions_[current_].get();
        if (!currentStarted_) {
            element->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        if (finishing || now >= ends_[current_] - detail::kDeadlineTolerance) {
            element->update(1.0f);
            currentStarted_ = false;
            ++current_;
            element->stop();
            continue;
        }
        element->update(fractionOf(now - start, element->getDuration()));
        break;
    }
}

void Sequence::stop()
{
    // Only the current element can be running: earlier ones were stopped in update(), later ones
    // never started.
    if (currentStarted_ && current_ < actions_.size()) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions)
{
    return createWithInit<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    if (!collectElements(actions, actions_, "Spawn")) {
        return false;
    }
    float longest = 0.0f;
    for (const Retained<FiniteTimeAction>& action : actions_) {
        longest = std::max(longest, action->getDuration());
    }
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    started_ = false;
    finished_.assign(actions_.size(), false);
}

void Spawn::update(float t)
{
    if (!started_) {
        started_ = true;
        for (const Retained<FiniteTimeAction>& element : actions_) {
            element->startWithTarget(target_);
        }
    }
    const bool finishing = t >= 1.0f;
    const double now = timeAt(t, duration_);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* element = actions_[i].get();
        const double duration = element->getDuration();
        if (finishing || now >= duration - detail::kDeadlineTolerance) {
            element->update(1.0f);
            finished_[i] = true;
            element->stop();
        } else {
            element->update(fractionOf(now, duration));
        }
    }
}

void Spawn::stop()
{
    if (started_) {
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            if (!finished_[i]) {
                finished_[i] = true;
                actions_[i]->stop();
            }
        }
    }
    ActionInterval::stop();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (action == nullptr) {
        log("Repeat: the action is null");
        return false;
    }
    inner_.reset(action);
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    round_ = 0;
    innerStarted_ = false;
}

// Rounds skipped by a long frame are still played to their end one by one. With an inner duration
// of 2, three rounds and t = 0.75, now is 4.5: rounds 0 and 1 complete, and round 2 gets (4.5 - 4)
// / 2 = 0.25.
void Repeat::update(float t)
{
    const bool finishing = t >= 1.0f;
    const double now = timeAt(t, duration_);
    const double roundLength = inner_->getDuration();
    while (round_ < times_) {
        if (!innerStarted_) {
            // A fresh start each round makes a relative action such as MoveBy continue from where
            // the last round ended.
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        const double roundStart = roundLength * round_;
        if (finishing || now >= roundStart + roundLength - detail::kDeadlineTolerance) {
            inner_->update(1.0f);
            innerStarted_ = false;
            ++round_;
            inner_->stop();
            continue;
        }
        inner_->update(fractionOf(now - roundStart, roundLength));
        break;
    }
}

void Repeat::stop()
{
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createWithInit<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    if (action == nullptr) {
        log("RepeatForever: the action is null");
        return false;
    }
    inner_.reset(action);
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    innerStarted_ = false;
}

void RepeatForever::step(float dt)
{
    if (!innerStarted_) {
        inner_->startWithTarget(target_);
        innerStarted_ = true;
    }
    // Steps the inner action with real time, as an endless action has no total to take a fraction
    // of.
    inner_->step(dt);
    if (!inner_->isDone()) {
        return;
    }
    const double roundLength = inner_->getDuration();
    // Must be read before the restart, which sets the elapsed time back to 0. An inner action of 1
    // second at 0.95 that gets a step of 0.1 leaves 0.05 for the next round, so the rhythm does
    // not drift.
    const double excess = inner_->getElapsed() - roundLength;
    inner_->stop();
    inner_->startWithTarget(target_);
    // At most one restart per step: an excess that would finish the new round as well is dropped.
    if (excess > 0.0 && excess < roundLength - detail::kDeadlineTolerance) {
        inner_->step(static_cast<float>(excess));
    }
}

void RepeatForever::stop()
{
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
    return createWithInit<TargetedAction>(target, action);
}

TargetedAction::~TargetedAction()
{
    inner_ = nullptr;
    // Through the pool: this destructor may run while the action system tidies up.
    forcedTarget_.releaseThroughPool();
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action)
{
    if (target == nullptr || action == nullptr) {
        log("TargetedAction: the node or the action is null");
        return false;
    }
    forcedTarget_.reset(target);
    inner_.reset(action);
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::update(float t)
{
    inner_->update(t);
}

void TargetedAction::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
