/*
 * Actions that do their whole work in one update() call and ignore the fraction: they run a
 * callback or change the target node. Each call repeats the effect, so inside a Repeat of three
 * rounds a callback runs three times.
 */
#include "engine/actions_instant.h"

#include "engine/node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createWithInit<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function)
{
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float /*t*/)
{
    // Calling an empty std::function would throw, so without a function the action does nothing.
    if (function_) {
        function_();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createWithInit<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function)
{
    function_ = std::move(function);
    return true;
}

void CallFuncN::update(float /*t*/)
{
    if (function_) {
        function_(target_);
    }
}

Show* Show::create()
{
    return createWithInit<Show>();
}

void Show::update(float /*t*/)
{
    target_->setVisible(true);
}

Hide* Hide::create()
{
    return createWithInit<Hide>();
}

void Hide::update(float /*t*/)
{
    target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create()
{
    return createWithInit<RemoveSelf>();
}

void RemoveSelf::update(float /*t*/)
{
    // ActionManager holds its own reference to a node with listed actions, so leaving the parent
    // does not destroy that node in the middle of the step.
    target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
