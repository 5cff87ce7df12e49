// The action system: runs the actions of running nodes in each frame's action phase, and stops them safely.
#pragma once

#include "engine/ref.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target at once (startWithTarget inside the call). Its first step is in the
    // next action phase that begins after this call. The manager holds the action and the target.
    void addAction(Action* action, Node* target, bool paused);

    // Each removal runs the action's stop(); the action that is executing its step right now finishes
    // that step first and is stopped after it.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // Drops every action without stop() (engine reset).
    void discardAll();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // The action phase: nodes in the order they got their first current action, each node's actions in the
    // order they were run.
    void update(float dt);

private:
    struct Entry {
        Retained<Action> action;
        std::uint64_t bornTick = 0;
        bool removed = false;
    };
    struct Element {
        Retained<Node> target;
        bool paused = false;
        std::uint64_t resumedTick = 0;
        std::vector<Entry> actions;
        std::size_t liveCount = 0;
        std::size_t orderIndex = 0;
    };

    void removeEntry(Element& element, Entry& entry);
    void compactIfIdle();

    std::unordered_map<const Node*, Element*> elements_;
    // Elements in stepping order; a slot is null after its element moved to the end or went away.
    std::vector<Element*> order_;
    const Action* executing_ = nullptr;
    bool executingStopRequested_ = false;
    int stepping_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
