/*
 * Checks that engine work leaves the C library's random generators alone and that the game's seed
 * can be fixed from the environment. A helper runs a long, varied stretch of scenes, actions,
 * touches and particles between seeding and drawing. If the next value is still the first of the
 * sequence, nothing in between has drawn. The seed test changes an environment variable of the
 * whole process, so it puts back the value it found.
 */
#include "engine_test_support.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/game_random.h"
#include "engine/layer_color.h"
#include "engine/particle_system.h"
#include "engine/transition.h"

#include <cstdlib>

namespace {

using enginetest::EngineTest;
namespace headless = engine::headless;

using RandomTest = EngineTest;

// Runs a busy stretch of engine work: scenes, a fade, actions of every kind, schedules, touches, particles,
// drawing.
void exerciseEngine()
{
    auto* director = engine::Director::getInstance();
    auto* first = engine::Scene::create();
    director->runWithScene(first);
    // One frame, so that the first scene is running before the transition replaces it.
    headless::step();
    auto* second = engine::Scene::create();
    for (int i = 0; i < 20; ++i) {
        auto* layer = engine::LayerColor::create({10, 20, 30, 200}, 50, 50);
        second->addChild(layer, i % 3);
        // One round lasts 0.6 s, and repeating it forever keeps actions starting and ending
        // throughout the run.
        layer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseBounceInOut::create(engine::MoveBy::create(0.2f, {5, 0})),
            engine::Spawn::create(engine::FadeTo::create(0.1f, 10), engine::TintTo::create(0.1f, 1, 2, 3)),
            engine::JumpTo::create(0.1f, {3, 3}, 10, 2), engine::OrbitCamera::create(0.1f, 1, 0, 0, 90, 0, 0),
            engine::EaseBackInOut::create(engine::RotateBy::create(0.1f, 30)), engine::CallFunc::create([] {}))));
        layer->schedule([](float) {}, 0.05f, "tick");
    }
    engine::ParticleSettings sparks;
    sparks.maxParticles = 40;
    sparks.lifespan = 0.3f;
    sparks.lifespanVariance = 0.1f;
    sparks.speed = 50.0f;
    sparks.speedVariance = 20.0f;
    sparks.angleVariance = 180.0f;
    sparks.startSize = 4.0f;
    sparks.startSizeVariance = 2.0f;
    sparks.startColor = {1, 1, 1, 1};
    // The variances are not zero, so the particle system needs random numbers and must take them
    // from a source other than the game's.
    sparks.startColorVariance = {0.2f, 0.2f, 0.2f, 0};
    sparks.sourcePositionVariance = {10, 10};
    second->addChild(engine::ParticleSystem::createWithSettings(sparks));
    director->replaceScene(engine::TransitionFade::create(0.3f, second));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, second);
    for (int i = 0; i < 120; ++i) {
        headless::step();
        headless::tap({25, 25}, i % 3);
    }
    // The extra frame after end() brings the shutdown into the checked stretch.
    director->end();
    headless::step();
}

TEST_F(RandomTest, TheEngineNeverDrawsFromTheGamesGenerators)
{
    // Takes the first value of each generator straight after seeding. The two keep separate
    // states, so both are checked.
    srand48(20240601);
    const long expected48 = lrand48();
    std::srand(77);
    const int expectedRand = std::rand();

    srand48(20240601);
    std::srand(77);
    exerciseEngine();
    EXPECT_EQ(lrand48(), expected48);
    EXPECT_EQ(std::rand(), expectedRand);
}

TEST_F(RandomTest, GameSeedFixesTheStartStateAndAnythingElseFallsBackToEntropy)
{
    const char* previous = std::getenv("GAME_SEED");
    // Copied into a string, because a later setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = previous != nullptr ? previous : "";

    setenv("GAME_SEED", "424242", 1);
    EXPECT_EQ(engine::seedFromEnvironment(), 424242L);
    EXPECT_EQ(engine::seedGameRandom(), 424242L);
    // Calling seedGameRandom also seeded lrand48: its first value equals the one after a plain
    // srand48 with the same number.
    const long first = lrand48();
    srand48(424242);
    EXPECT_EQ(lrand48(), first);

    // Trailing letters, a word and a number too large for a long are refused as a whole; no
    // leading digits are used.
    for (const char* malformed : {"", "12x", "seed", "99999999999999999999999"}) {
        SCOPED_TRACE(malformed);
        setenv("GAME_SEED", malformed, 1);
        EXPECT_FALSE(engine::seedFromEnvironment().has_value());
    }
    EXPECT_TRUE(logged("GAME_SEED is not a decimal number"));

    unsetenv("GAME_SEED");
    EXPECT_FALSE(engine::seedFromEnvironment().has_value());
    // With the variable unset, each call finds a new seed, so two in a row differ.
    EXPECT_NE(engine::seedGameRandom(), engine::seedGameRandom());

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (previous != nullptr) {
        setenv("GAME_SEED", saved.c_str(), 1);
    }
}

}  // namespace
