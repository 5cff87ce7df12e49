/*
 * Checks how observer nodes receive host messages by name, first by calling a node directly, then
 * through the player data's registry and the main loop. A node registers itself when it enters the
 * stage and unregisters when it leaves, through functions the test supplies. The registry holds
 * one node per key, and notifyNONs passes a message to the node whose key equals the name. The
 * last test changes the registry from inside a notification.
 */
#include "DataCenter.h"
#include "bridge/HostJson.h"
#include "bridge/NDKHelper.h"
#include "bridge/NDKInfoObserverNode.h"
#include "game/support/game_fixture.h"

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ObserverRegistry = testsupport::GameTest;

// Builds a parameters object with a single member.
Json::Value object(const char* member, const Json::Value& value)
{
    Json::Value params(Json::objectValue);
    params[member] = value;
    return params;
}

// A node that keeps a log of what it was told, registered with the player data while on stage.
struct ListeningNode {
    // The struct holds its own reference from the constructor to the destructor, so the node
    // outlives its removal from the stage and can still be inspected.
    NDKInfoObserverNode* node = nullptr;
    std::vector<std::string> events;

    explicit ListeningNode(const std::string& key)
    {
        node = NDKInfoObserverNode::create(key);
        node->retain();
        node->setRegister([this] {
            // The running state is noted at the moment of the call, which is what shows on which
            // side of entering or leaving it happens.
            events.push_back(std::string("register, running ") + (node->isRunning() ? "yes" : "no"));
            DataCenter::sharedCenter()->addNON(node);
        });
        node->setUnregister([this] {
            events.push_back(std::string("unregister, running ") + (node->isRunning() ? "yes" : "no"));
            // Unregisters by key, so if another node has taken the key, this removes that one.
            DataCenter::sharedCenter()->removeNON(node->getKey());
        });
        node->setMessaging([this](const Json::Value& params) {
            // A status of true is logged as "1" and false as "0"; a missing status leaves nothing
            // after the colon.
            events.push_back(node->getKey() + ":" + hostjson::asText(hostjson::member(params, "status")));
        });
    }
    ~ListeningNode() { node->release(); }
    // The functions above capture this, and the destructor releases the node. A copy would release
    // it a second time, while its events would still go to the original.
    ListeningNode(const ListeningNode&) = delete;
    ListeningNode& operator=(const ListeningNode&) = delete;
};

engine::Scene* runScene()
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // Until this step the scene is not running, and a child added to it would not enter the stage
    // at once.
    engine::headless::step();
    return scene;
}

TEST_F(ObserverRegistry, ANodeHearsOnlyItsOwnNameAndOnlyWithAFunction)
{
    NDKInfoObserverNode* node = NDKInfoObserverNode::create("signStatus");
    EXPECT_EQ(node->getKey(), "signStatus");
    // No messaging function is set yet, so even the right name must pass without effect.
    node->onMessage(Json::Value("signStatus"), object("status", true));

    std::vector<Json::Value> heard;
    node->setMessaging([&](const Json::Value& params) { heard.push_back(params); });
    // Another name, the same name in different case, and a name that is not text: none may reach
    // the function.
    node->onMessage(Json::Value("recvSTI"), object("status", true));
    node->onMessage(Json::Value("signstatus"), object("status", true));
    node->onMessage(Json::Value(7), object("status", true));
    EXPECT_TRUE(heard.empty());
    node->onMessage(Json::Value("signStatus"), object("status", false));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], object("status", false));
}

TEST_F(ObserverRegistry, ANodeRegistersAfterEnteringAndUnregistersBeforeLeaving)
{
    ListeningNode listener("signStatus");
    engine::Scene* scene = runScene();
    // Creating the node and setting its functions registers nothing; that waits for addChild.
    EXPECT_TRUE(listener.events.empty());
    scene->addChild(listener.node);
    listener.node->removeFromParent();
    // Both entries say yes: registration comes after the node has started running, and
    // unregistration while it still runs.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"register, running yes", "unregister, running yes"}));
}

TEST_F(ObserverRegistry, MessagesReachTheNodeOnStageThroughTheMainLoop)
{
    DataCenter::sharedCenter();
    ListeningNode listener("signStatus");
    engine::Scene* scene = runScene();
    scene->addChild(listener.node);
    // Drops the entry written on registration, so that only messages are compared below.
    listener.events.clear();

    NDKHelper::receiveFromHost(R"({"calling_method_name": "signStatus", "calling_method_params": {"status": true}})");
    NDKHelper::receiveFromHost(R"({"calling_method_name": "noSuchName", "calling_method_params": {"status": true}})");
    NDKHelper::receiveFromHost(R"({"calling_method_name": "signStatus", "calling_method_params": [true]})");
    // Receipt only queues the three messages; the node hears nothing until the step.
    EXPECT_TRUE(listener.events.empty());
    engine::headless::step();
    // The unknown name reaches nobody, though it is logged as handled. The array still reaches the
    // node, which finds no status in it.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"signStatus:1", "signStatus:"}));
    EXPECT_TRUE(log.contains(">> HandleMessage:noSuchName"));

    listener.node->removeFromParent();
    listener.events.clear();
    // The same message as before, but leaving the stage has removed the key, so it finds no
    // listener.
    NDKHelper::receiveFromHost(R"({"calling_method_name": "signStatus", "calling_method_params": {"status": true}})");
    engine::headless::step();
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(ObserverRegistry, OneNodePerKeyTheLaterReplacingTheEarlier)
{
    DataCenter* data = DataCenter::sharedCenter();
    ListeningNode first("signStatus");
    ListeningNode second("signStatus");
    ListeningNode other("another");
    // Registered directly: these nodes never enter a stage, so their own register functions do not
    // run.
    data->addNON(first.node);
    data->addNON(other.node);
    // Shares the key of the first node and takes its place; the first gets no further messages.
    data->addNON(second.node);

    data->notifyNONs(Json::Value("signStatus"), object("status", true));
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events, (std::vector<std::string>{"signStatus:1"}));
    EXPECT_TRUE(other.events.empty());

    // Removal goes by key, whichever node is registered under it.
    data->removeNON("signStatus");
    // Removing a key that is not registered does nothing, and "another" stays in place.
    data->removeNON("nothing here");
    data->notifyNONs(Json::Value("signStatus"), object("status", true));
    data->notifyNONs(Json::Value("another"), object("status", false));
    // Still the one entry from before the removal.
    EXPECT_EQ(second.events.size(), 1u);
    EXPECT_EQ(other.events, (std::vector<std::string>{"another:0"}));
}

TEST_F(ObserverRegistry, AMessageReachesTheNodeOfItsNameAmongMany)
{
    DataCenter* data = DataCenter::sharedCenter();
    std::vector<std::string> asked;
    std::vector<NDKInfoObserverNode*> nodes;
    // Added in an order that is neither sorted nor the order asked for below, so the result cannot
    // depend on position.
    for (const char* key : {"m", "z", "a"}) {
        NDKInfoObserverNode* node = NDKInfoObserverNode::create(key);
        node->setMessaging([&asked, key](const Json::Value&) { asked.push_back(key); });
        data->addNON(node);
        nodes.push_back(node);
    }
    for (const char* name : {"z", "a", "m"}) {
        data->notifyNONs(Json::Value(name), Json::Value(Json::objectValue));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"z", "a", "m"}));
    // These nodes were never on a stage and have no unregister function, so the test takes them
    // out of the registry itself.
    for (NDKInfoObserverNode* node : nodes) {
        data->removeNON(node->getKey());
    }
}

TEST_F(ObserverRegistry, ANodeThatLeavesDuringTheWalkIsNotAskedAfterwards)
{
    DataCenter* data = DataCenter::sharedCenter();
    ListeningNode early("alpha");
    ListeningNode late("beta");
    engine::Scene* scene = runScene();
    scene->addChild(early.node);
    scene->addChild(late.node);
    // The early node, told about a message, takes both nodes off the stage; the walk must go on safely and
    // must not reach the node that has left.
    early.node->setMessaging([&](const Json::Value&) {
        early.events.push_back("told");
        late.node->removeFromParent();
        // The node leaves while its own function is running; the reference held by ListeningNode
        // keeps it alive until that returns.
        early.node->removeFromParent();
    });
    late.node->setMessaging([&](const Json::Value&) { late.events.push_back("told"); });
    // Clears the registration entries left by addChild.
    early.events.clear();
    late.events.clear();

    data->notifyNONs(Json::Value("alpha"), Json::Value(Json::objectValue));
    // "told" comes first because the node unregisters from within its own function.
    EXPECT_EQ(early.events, (std::vector<std::string>{"told", "unregister, running yes"}));
    EXPECT_EQ(late.events, (std::vector<std::string>{"unregister, running yes"}));
    // The beta key went with its node, so this message adds nothing to the single unregister
    // entry.
    data->notifyNONs(Json::Value("beta"), Json::Value(Json::objectValue));
    EXPECT_EQ(late.events.size(), 1u);
}

}  // namespace
