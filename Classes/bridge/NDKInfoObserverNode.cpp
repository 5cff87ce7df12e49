/*
 * Ties a set of callbacks to a node's time on stage. Entering and leaving run the register and
 * unregister callbacks, and a message reaches the messaging callback when its name equals the key.
 * Callbacks that are not set are skipped.
 */
#include "bridge/NDKInfoObserverNode.h"

#include "bridge/HostJson.h"

NDKInfoObserverNode* NDKInfoObserverNode::create(const std::string& key)
{
    auto* node = new NDKInfoObserverNode(key);
    node->autorelease();
    // Clears the three callbacks, so they must be set after create; calling init again would drop
    // them.
    node->init();
    return node;
}

NDKInfoObserverNode::NDKInfoObserverNode(const std::string& listenedKey) : key(listenedKey) {}

NDKInfoObserverNode::~NDKInfoObserverNode() = default;

void NDKInfoObserverNode::setRegister(std::function<void()> function)
{
    registerFunc = std::move(function);
}

void NDKInfoObserverNode::setUnregister(std::function<void()> function)
{
    unregisterFunc = std::move(function);
}

void NDKInfoObserverNode::setMessaging(std::function<void(const Json::Value& params)> function)
{
    messagingFunc = std::move(function);
}

void NDKInfoObserverNode::onMessage(const Json::Value& name, const Json::Value& params)
{
    if (messagingFunc && name.isString() && hostjson::asText(name) == key) {
        // The callback gets its own copy, which stays intact even if the caller's value changes
        // while it runs.
        const Json::Value copy = params;
        messagingFunc(copy);
    }
}

void NDKInfoObserverNode::onEnter()
{
    engine::Node::onEnter();
    if (registerFunc) {
        registerFunc();
    }
}

void NDKInfoObserverNode::onExit()
{
    // Runs before the base class exit, the reverse of the order in onEnter.
    if (unregisterFunc) {
        unregisterFunc();
    }
    engine::Node::onExit();
}

bool NDKInfoObserverNode::init()
{
    engine::Node::init();
    registerFunc = nullptr;
    unregisterFunc = nullptr;
    messagingFunc = nullptr;
    return true;
}
