/*
 * Checks the scale actions of Util by stepping a headless engine frame by frame and comparing a
 * node's scale with values worked out by hand.
 */
#include "Util.h"
#include "game/support/game_fixture.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

namespace {

using UtilActions = testsupport::GameTest;

engine::Node* nodeOnStage()
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // This frame passes before the node exists, so the frame counts of the tests start with the
    // action.
    engine::headless::step();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    return node;
}

struct Frame {
    int frame;
    float scaleX;
    float scaleY;
};

// Steps at 1/64 s (binary-exact halves) and checks the node's scale at the given frames after the start.
void expectScales(engine::Node* node, std::initializer_list<Frame> frames)
{
    int done = 0;
    for (const Frame& expected : frames) {
        // Frames are given from the start and only the difference is stepped (16, then 32, steps
        // 16 twice), so the list must ascend.
        engine::headless::step(expected.frame - done);
        done = expected.frame;
        EXPECT_NEAR(node->getScaleX(), expected.scaleX, 1e-5f) << "frame " << expected.frame;
        EXPECT_NEAR(node->getScaleY(), expected.scaleY, 1e-5f) << "frame " << expected.frame;
    }
}

TEST_F(UtilActions, TheWaveShowsOnlyTheLaterScaleOfEachHalf)
{
    engine::headless::setFrameDt(1.0f / 64);
    engine::Node* node = nodeOnStage();
    engine::ActionInterval* wave = Util::wave(0.05f, 0.05f, 1.0f);
    EXPECT_FLOAT_EQ(wave->getDuration(), 1.0f);
    node->runAction(wave);
    // 64 frames make the one second. At 16, Y is halfway to 1.05; at 48, X rising and Y falling
    // meet at 1.025; 80 shows that the last shape stays.
    expectScales(node, {{16, 1.0f, 1.025f}, {32, 1.0f, 1.05f}, {48, 1.025f, 1.025f}, {64, 1.05f, 1.0f},
                        {80, 1.05f, 1.0f}});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(UtilActions, TheEndlessWaveSwingsBetweenTheTwoShapesWithAPause)
{
    engine::headless::setFrameDt(1.0f / 64);
    engine::Node* node = nodeOnStage();
    node->runAction(Util::waveForEver(0.25f, 0.05f, 0.05f, 1.0f));
    // One round is 80 frames: 64 of wave and 16 of pause (0.25 s). From 32 on, each shape
    // therefore returns 80 frames later, as at 112, 144 and 160.
    expectScales(node, {{32, 1.0f, 1.05f}, {64, 1.05f, 1.0f}, {80, 1.05f, 1.0f}, {96, 1.025f, 1.025f},
                        {112, 1.0f, 1.05f}, {144, 1.05f, 1.0f}, {160, 1.05f, 1.0f}, {192, 1.0f, 1.05f}});
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
