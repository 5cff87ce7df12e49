// NDKInfoObserverNode: a scene-graph node that receives the host messages of one name while it is on stage.
#pragma once

#include "engine/node.h"

#include <json/value.h>

#include <functional>
#include <string>

class NDKInfoObserverNode : public engine::Node {
public:
    // A new autoreleased node listening for the messages named key; it registers nothing by itself.
    static NDKInfoObserverNode* create(const std::string& key);

    ~NDKInfoObserverNode() override;

    // Run after the node has entered the stage, and before it leaves it.
    void setRegister(std::function<void()> function);
    void setUnregister(std::function<void()> function);
    // Receives the parameters of every message named key.
    void setMessaging(std::function<void(const Json::Value& params)> function);
    std::string getKey() const { return key; }

    void onMessage(const Json::Value& name, const Json::Value& params);

    void onEnter() override;
    void onExit() override;
    bool init() override;

private:
    explicit NDKInfoObserverNode(const std::string& listenedKey);

    std::function<void()> registerFunc;
    std::function<void()> unregisterFunc;
    std::function<void(const Json::Value&)> messagingFunc;
    std::string key;
};
