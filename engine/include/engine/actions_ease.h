// Eased actions: the duration of the inner action, whose update receives f(t); every f maps 0 to 0 and 1 to 1.
#pragma once

#include "engine/action.h"

namespace engine {

namespace easing {
// Plain functions of the linear fraction with no state, so they can be used without an action.
float exponentialIn(float t);
float exponentialInOut(float t);
float sineOut(float t);
float backInOut(float t);
float bounceInOut(float t);
}  // namespace easing

// Keeps its own time through ActionInterval and passes each eased fraction to the inner action's
// update. The last step calls update(1) and every curve maps 1 to 1, so the inner action ends
// exactly at its end state.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Overridden because the inner action is started through this one, and each started action
    // must get its stop().
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    virtual float ease(float t) const = 0;

private:
    // Held for as long as the ease lives; getInnerAction() lends the pointer without passing on a
    // reference.
    Retained<ActionInterval> inner_;
};

// Like its siblings, supplies only the curve. An ease is itself an ActionInterval, so one can wrap
// another.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easing::exponentialIn(t); }
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easing::exponentialInOut(t); }
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easing::sineOut(t); }
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easing::backInOut(t); }
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);

protected:
    float ease(float t) const override { return easing::bounceInOut(t); }
};

}  // namespace engine
