// Input events handed to listeners: touches and keys, with the current target the dispatcher sets.
#pragma once

namespace engine {

class Node;

enum class KeyCode {
    NONE,
    // The device's back key; the desktop runner maps Escape to it.
    BACK,
};

class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The node of the listener being called (null for a fixed-priority listener). Callers that forward
    // events to other listeners set it before each call.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    explicit EventTouch(Phase phase) : Event(Type::Touch), phase_(phase) {}
    Phase getPhase() const { return phase_; }

private:
    Phase phase_;
};

class EventKeyboard : public Event {
public:
    explicit EventKeyboard(KeyCode keyCode) : Event(Type::Keyboard), keyCode_(keyCode) {}
    KeyCode getKeyCode() const { return keyCode_; }

private:
    KeyCode keyCode_;
};

}  // namespace engine
