#include "engine/action_manager.h"

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"
#include "frame_tick.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager()
{
    discardAll();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (action == nullptr || target == nullptr) {
        log("ActionManager: cannot run a null action or run on a null node");
        return;
    }
    if (action->running_) {
        log("ActionManager: the action is already running; an action runs on one node at a time");
        return;
    }
    Element*& element = elements_[target];
    if (element == nullptr) {
        element = new Element();
        element->target.reset(target);
        element->paused = paused;
        element->orderIndex = order_.size();
        order_.push_back(element);
    } else if (element->liveCount == 0) {
        // A node that lost all its actions and gets new ones goes last.
        order_[element->orderIndex] = nullptr;
        element->orderIndex = order_.size();
        order_.push_back(element);
        element->paused = paused;
        needsCompaction_ = true;
    }
    action->running_ = true;
    element->actions.push_back({Retained<Action>(action), detail::currentFrameTick(), false});
    ++element->liveCount;
    action->startWithTarget(target);
}

void ActionManager::removeEntry(Element& element, Entry& entry)
{
    if (entry.removed) {
        return;
    }
    entry.removed = true;
    --element.liveCount;
    needsCompaction_ = true;
    Action* action = entry.action.get();
    action->running_ = false;
    if (action == executing_) {
        // It finishes its current step; update() stops it right after.
        executingStopRequested_ = true;
        return;
    }
    action->stop();
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    // The lookup goes through the node the action was started on. An action nested inside another
    // has no entry of its own, so it is not found and nothing happens.
    auto it = elements_.find(action->getOriginalTarget());
    if (it == elements_.end()) {
        return;
    }
    Element& element = *it->second;
    for (std::size_t i = 0; i < element.actions.size(); ++i) {
        // An action removed and run again before compaction has two entries here; skipping the
        // marked one finds the live one.
        if (element.actions[i].action == action && !element.actions[i].removed) {
            removeEntry(element, element.actions[i]);
            break;
        }
    }
    compactIfIdle();
}

// Removes the first live match in the order of adding; further actions with the same tag keep
// running.
void ActionManager::removeActionByTag(int tag, Node* target)
{
    auto it = elements_.find(target);
    if (it == elements_.end()) {
        return;
    }
    Element& element = *it->second;
    for (std::size_t i = 0; i < element.actions.size(); ++i) {
        if (!element.actions[i].removed && element.actions[i].action->getTag() == tag) {
            removeEntry(element, element.actions[i]);
            break;
        }
    }
    compactIfIdle();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    auto it = elements_.find(target);
    if (it == elements_.end()) {
        return;
    }
    Element& element = *it->second;
    // stop() may run more actions on the node: they are appended and stopped too.
    for (std::size_t i = 0; i < element.actions.size(); ++i) {
        removeEntry(element, element.actions[i]);
    }
    compactIfIdle();
}

void ActionManager::discardAll()
{
    std::unordered_map<const Node*, Element*> elements;
    elements.swap(elements_);
    order_.clear();
    needsCompaction_ = false;
    for (auto& [target, element] : elements) {
        for (Entry& entry : element->actions) {
            entry.action->running_ = false;
            entry.action = nullptr;
        }
        element->target.releaseThroughPool();
        delete element;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    auto it = elements_.find(target);
    if (it == elements_.end()) {
        return nullptr;
    }
    for (const Entry& entry : it->second->actions) {
        if (!entry.removed && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto it = elements_.find(target);
    // Uses liveCount and not the list size, since removed entries stay in the list until
    // compaction.
    return it == elements_.end() ? 0 : it->second->liveCount;
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t count = 0;
    for (const auto& [target, element] : elements_) {
        count += element->liveCount;
    }
    return count;
}

// A node without an element is ignored, and the pause is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target)
{
    auto it = elements_.find(target);
    if (it != elements_.end()) {
        it->second->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    auto it = elements_.find(target);
    // The tick is set only on a real change from paused, otherwise resuming a running node would
    // cost it a step.
    if (it != elements_.end() && it->second->paused) {
        it->second->paused = false;
        it->second->resumedTick = detail::currentFrameTick();
    }
}

void ActionManager::update(float dt)
{
    const std::uint64_t tick = detail::currentFrameTick();
    ++stepping_;
    // Elements and entries are only appended or marked while stepping, so indices stay valid.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Element* element = order_[i];
        if (element == nullptr) {
            continue;
        }
        for (std::size_t j = 0; j < element->actions.size(); ++j) {
            if (element->paused || element->resumedTick >= tick) {
                break;
            }
            if (element->actions[j].removed || element->actions[j].bornTick >= tick) {
                continue;
            }
            Action* action = element->actions[j].action.get();
            executing_ = action;
            executingStopRequested_ = false;
            action->step(dt);
            executing_ = nullptr;
            Entry& entry = element->actions[j];
            if (entry.removed) {
                if (executingStopRequested_) {
                    executingStopRequested_ = false;
                    action->stop();
                }
            } else if (action->isDone()) {
                removeEntry(*element, entry);
            }
        }
    }
    --stepping_;
    compactIfIdle();
}

void ActionManager::compactIfIdle()
{
    while (stepping_ == 0 && needsCompaction_) {
        needsCompaction_ = false;
        std::vector<Retained<Action>> releasedActions;
        std::vector<Retained<Node>> releasedTargets;
        std::vector<Element*> kept;
        kept.reserve(order_.size());
        for (Element* element : order_) {
            if (element == nullptr) {
                continue;
            }
            auto& actions = element->actions;
            for (Entry& entry : actions) {
                if (entry.removed) {
                    releasedActions.push_back(std::move(entry.action));
                }
            }
            actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Entry& entry) { return entry.removed; }),
                          actions.end());
            if (actions.empty()) {
                elements_.erase(element->target.get());
                releasedTargets.push_back(std::move(element->target));
                delete element;
                continue;
            }
            element->orderIndex = kept.size();
            kept.push_back(element);
        }
        order_.swap(kept);
        // Releases last: destructors may come back here, and the lists are consistent by now. Targets go
        // through the pool, so a node whose actions ended lives until the end of the frame.
        releasedActions.clear();
        for (Retained<Node>& target : releasedTargets) {
            target.releaseThroughPool();
        }
    }
}

}  // namespace engine
