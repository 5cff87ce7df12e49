/*
 * These tests start the coin rain from a fixed random seed and follow it frame by frame to see
 * where the coins go, when the scene's frame shakes and what is played and logged. The expected
 * courses come from repeating the rain's random draws, so the seed must be set again right before
 * the rain is created. The fixture keeps hold of the coins, because they leave their parent on
 * landing. Times are counted in frames of 1/64 s from the start of the rain.
 */
#include "DollerLayer.h"
#include "SceneShape.h"
#include "game/support/game_fixture.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

constexpr long kSeed = 777;
constexpr int kCoins = 120;
constexpr double kDt = 1.0 / 64.0;

// One coin's course as the rain must draw it: four draws per coin, in this order.
struct Course {
    float x;
    float tilt;
    float scale;
    float turn;
};

// Makes the same draws as the rain, in the same order, so that both arrive at the same numbers.
// Adding, dropping or swapping a draw would shift the values of all later coins.
std::vector<Course> expectedCourses()
{
    srand48(kSeed);
    std::vector<Course> courses;
    for (int i = 0; i < kCoins; ++i) {
        // Even coins tilt and turn in the positive direction, odd ones in the negative, so coin 1
        // can start at anything from 0 to -29 degrees.
        const float sign = i % 2 == 1 ? -1.0f : 1.0f;
        Course course{};
        course.x = static_cast<float>(lrand48() % 960);
        course.tilt = sign * static_cast<float>(lrand48() % 30);
        // lrand48 gives 0 to 2^31 - 1, so the quotient stays below 1 and the scale runs from 0.5
        // up to about 2.
        course.scale = static_cast<float>(0.5 + 1.5 * (static_cast<double>(lrand48()) / 2147483648.0));
        course.turn = sign * static_cast<float>(lrand48() % 60);
        courses.push_back(course);
    }
    // Seeding again rewinds the sequence for the rain, which has to be created before anything
    // else draws.
    srand48(kSeed);
    return courses;
}

double sineOut(double t)
{
    // The motion is fast at first and slows towards the end: at half the time it has covered
    // sin(45 degrees), about 0.71 of the way. Clamping holds the result at 0 before the start and
    // at 1 after the end.
    return std::sin(std::numbers::pi / 2.0 * std::clamp(t, 0.0, 1.0));
}

// A standard scene (a transparent frame holding the layer) with the rain added to its layer.
class MoneyRain : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
        headless::setFrameDt(static_cast<float>(kDt));
        holder = engine::Layer::create();
        scene = wrapInScene(holder);
        frame = scene->getChildren().front();
        engine::Director::getInstance()->runWithScene(scene);
        headless::step();
        // Lines logged while the scene was set up are dropped, so the tests see only what the rain
        // writes.
        log.clear();
    }

    // Starts the rain with the seed and keeps every coin, so that each can be watched after it lands.
    DollerLayer* startRain(bool shake, float delay)
    {
        // The coins are made and their numbers drawn inside create, before the layer joins the
        // scene.
        DollerLayer* rain = DollerLayer::create(shake, delay);
        holder->addChild(rain);
        rainStart = headless::frameCount();
        batch = dynamic_cast<engine::SpriteBatchNode*>(rain->getChildren().front());
        for (engine::Node* coin : batch->getChildren()) {
            // A coin is taken out of the batch when it lands, and this reference keeps it alive so
            // that its last position can still be read.
            coins.emplace_back(static_cast<engine::Sprite*>(coin));
        }
        return rain;
    }

    std::vector<std::string> effectsPlayed() const
    {
        std::vector<std::string> played;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
            if (call.kind == engine::AudioCall::Kind::PlayEffect) {
                // The path is cut to begin at "qv/", which leaves out the resource root in front
                // of it.
                played.push_back(call.path.substr(call.path.find("qv/")));
            }
        }
        return played;
    }

    double sinceRainStart() const { return static_cast<double>(headless::frameCount() - rainStart) * kDt; }

    // Steps to the given time since the rain started and records, for each frame, whether the frame layer
    // stood on its place.
    void watchFrameUntil(double until, std::vector<bool>& stillByFrame)
    {
        // The small margin keeps rounding from adding a frame when the time falls exactly on one.
        // Until 3 s less one frame, 191 frames are stepped.
        while (sinceRainStart() < until - 1e-9) {
            headless::step();
            stillByFrame.push_back(frame->getPosition() == framePosition);
        }
    }

    engine::Layer* holder = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* frame = nullptr;
    // A test must set this before it starts the rain, since watchFrameUntil compares every frame
    // with it.
    Vec2 framePosition;
    std::uint64_t rainStart = 0;
    engine::SpriteBatchNode* batch = nullptr;
    std::vector<engine::Retained<engine::Sprite>> coins;
};

TEST_F(MoneyRain, HundredTwentyCoinsFallStraightDownOnTheirDrawnCoursesAndLeave)
{
    const std::vector<Course> courses = expectedCourses();
    DollerLayer* rain = startRain(false, 0.0f);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getPosition(), Vec2(0, 0));
    ASSERT_EQ(coins.size(), static_cast<std::size_t>(kCoins));
    for (int i = 0; i < kCoins; ++i) {
        const engine::Sprite& coin = *coins[static_cast<std::size_t>(i)];
        const Course& course = courses[static_cast<std::size_t>(i)];
        EXPECT_GE(coin.getPositionX(), 0.0f);
        EXPECT_LE(coin.getPositionX(), 959.0f);
        EXPECT_EQ(coin.getPosition(), Vec2(course.x, 700)) << "coin " << i;
        EXPECT_FALSE(coin.isVisible());
        EXPECT_EQ(coin.getRotation(), course.tilt) << "coin " << i;
        EXPECT_NEAR(coin.getScale(), course.scale, 1e-5f) << "coin " << i;
        EXPECT_EQ(coin.getTexture(), batch->getTexture());
        EXPECT_EQ(coin.getContentSize(), engine::Size(48, 48));
    }

    // -1 marks a coin not yet shown, or not yet gone. The first frame in which either happens
    // replaces it and is not overwritten later.
    std::vector<double> shownAt(kCoins, -1.0);
    std::vector<double> goneAt(kCoins, -1.0);
    while (sinceRainStart() < 3.4) {
        headless::step();
        const double now = sinceRainStart();
        for (int i = 0; i < kCoins; ++i) {
            const engine::Sprite& coin = *coins[static_cast<std::size_t>(i)];
            const Course& course = courses[static_cast<std::size_t>(i)];
            const auto index = static_cast<std::size_t>(i);
            if (coin.isVisible() && shownAt[index] < 0.0) {
                shownAt[index] = now;
            }
            if (coin.getParent() == nullptr && goneAt[index] < 0.0) {
                goneAt[index] = now;
            }
            if (shownAt[index] < 0.0 || goneAt[index] >= 0.0) {
                continue;
            }
            // Coin i starts 0.02 * i seconds after the first. Coin 10 at 0.6 s has fallen for 0.4
            // s, half of its 0.8 s, so it is at 700 - 800 * 0.707, about 134. Its turn takes 0.5 s
            // and is four fifths done.
            const double falling = now - 0.02 * i;
            EXPECT_EQ(coin.getPositionX(), course.x) << "coin " << i << " at " << now;
            EXPECT_NEAR(coin.getPositionY(), 700.0 - 800.0 * sineOut(falling / 0.8), 0.5)
                << "coin " << i << " at " << now;
            EXPECT_NEAR(coin.getRotation(), course.tilt + course.turn * std::clamp(falling / 0.5, 0.0, 1.0), 0.1)
                << "coin " << i << " at " << now;
        }
    }
    for (int i = 0; i < kCoins; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // One frame of tolerance, because a change can be seen only at the end of the frame in
        // which it happens.
        EXPECT_NEAR(shownAt[index], 0.02 * i, kDt) << "coin " << i;
        EXPECT_NEAR(goneAt[index], 0.02 * i + 0.8, kDt) << "coin " << i;
        EXPECT_EQ(coins[index]->getPosition(), Vec2(courses[index].x, -100)) << "coin " << i;
    }
    EXPECT_NEAR(goneAt.back(), 3.18, kDt) << "the last coin starts 2.38 s after the first and falls for 0.8 s";
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    // The emptied batch and the rain layer stay attached after the last coin has gone.
    EXPECT_EQ(batch->getParent(), rain);
    EXPECT_EQ(rain->getParent(), holder);
}

TEST_F(MoneyRain, WithShakeTheScenesFrameShakesForThreeSecondsAndIsPutBack)
{
    framePosition = frame->getPosition();
    startRain(true, 0.0f);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"pcs count:1"});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/coins_get2.mp3"});

    std::vector<bool> still;
    // Stops one frame before three seconds, so that the single step below lands on the moment when
    // the frame must be back in its place.
    watchFrameUntil(3.0 - kDt, still);
    EXPECT_EQ(std::count(still.begin(), still.end(), true), 0) << "moved in every frame";
    headless::step();
    EXPECT_EQ(frame->getPosition(), framePosition);
    // Ten more frames show that the shake does not start again.
    headless::step(10);
    EXPECT_EQ(frame->getPosition(), framePosition);
    EXPECT_EQ(headless::runningActionCount(frame), 0u);
}

TEST_F(MoneyRain, WithoutShakeNothingMovesButTheCoinsAndNothingIsLogged)
{
    framePosition = frame->getPosition();
    startRain(false, 0.0f);
    std::vector<bool> still;
    // 3.5 s outlasts the last coin, which lands at 3.18 s, so the frame is watched through the
    // whole rain.
    watchFrameUntil(3.5, still);
    EXPECT_EQ(std::count(still.begin(), still.end(), false), 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/coins_get2.mp3"});
}

TEST_F(MoneyRain, ADelayHoldsBackTheCoinsAndTheShakeButNotTheSound)
{
    framePosition = frame->getPosition();
    startRain(true, 1.5f);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/coins_get2.mp3"});

    std::vector<bool> still;
    watchFrameUntil(1.5 - kDt, still);
    EXPECT_EQ(std::count(still.begin(), still.end(), false), 0) << "the frame waits";
    for (const auto& coin : coins) {
        EXPECT_FALSE(coin->isVisible());
        EXPECT_EQ(coin->getPositionY(), 700.0f);
    }
    headless::step();
    EXPECT_TRUE(coins.front()->isVisible()) << "the first coin shows at 1.5 s";
    EXPECT_FALSE(coins[1]->isVisible());
    EXPECT_NE(frame->getPosition(), framePosition) << "the shake starts at 1.5 s";

    // The frames of the delay, in which nothing moved, must not count towards the shake that is
    // watched next.
    still.clear();
    watchFrameUntil(4.5 - kDt, still);
    EXPECT_EQ(std::count(still.begin(), still.end(), true), 0);
    headless::step();
    EXPECT_EQ(frame->getPosition(), framePosition) << "back at 4.5 s";
    // The landing is bracketed by one frame on either side, so a coin that leaves early fails as
    // much as one that leaves late.
    watchFrameUntil(4.68 - kDt, still);
    EXPECT_NE(coins.back()->getParent(), nullptr);
    watchFrameUntil(4.68 + kDt, still);
    EXPECT_EQ(coins.back()->getParent(), nullptr) << "the last coin lands at 1.5 + 2.38 + 0.8 s";
}

TEST_F(MoneyRain, AShakeWithNoSceneOrAnEmptySceneDoesNothingAndLogsNothing)
{
    engine::Scene* empty = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(empty);
    headless::step();
    // With shake asked for, create runs while the scene has no children, so there is no frame to
    // move. The rain is added only afterwards.
    DollerLayer* rain = DollerLayer::create(true, 0.0f);
    empty->addChild(rain);
    // 230 frames are about 3.6 s, enough for the last coin to land.
    headless::step(230);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(rain->getChildren().front()->getChildrenCount(), 0u) << "the coins fell all the same";

    headless::reset();
    // The resource root is set again after the reset, before the next rain needs its picture.
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    // No scene takes this rain in, so the test itself has to hold the reference that keeps it
    // alive.
    const engine::Retained<DollerLayer> offStage(DollerLayer::create(true, 0.0f));
    EXPECT_EQ(offStage->getChildren().front()->getChildrenCount(), static_cast<std::size_t>(kCoins));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
