// Shared fixture and helpers of the engine tests: a fresh headless engine and nodes that report their life.
#pragma once

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

// Each test starts and ends with a fresh engine, and captures the log.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::headless::reset();
    }
    void TearDown() override
    {
        engine::headless::reset();
        engine::setLogSink(previousSink_);
    }

    // A scene that is running after one frame.
    engine::Scene* startScene()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::headless::step();
        return scene;
    }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> logLines;
    // State that engine objects may still touch in the reset after the test body (onExit, destructors)
    // lives here, not in the body.
    std::vector<std::string> events;
    int destroyed = 0;

private:
    engine::LogSink previousSink_;
};

// Counts its own destruction.
class TrackedNode : public engine::Node {
public:
    static TrackedNode* create(int* destroyed) { return engine::createWithInit<TrackedNode>(destroyed); }
    bool init(int* destroyed)
    {
        destroyed_ = destroyed;
        return Node::init();
    }
    ~TrackedNode() override
    {
        if (destroyed_ != nullptr) {
            ++*destroyed_;
        }
    }

private:
    int* destroyed_ = nullptr;
};

// The frame being run during a frame, or the next one between frames.
inline std::uint64_t currentFrame()
{
    return engine::headless::frameCount() + 1;
}

}  // namespace enginetest
