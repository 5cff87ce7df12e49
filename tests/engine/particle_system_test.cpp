/*
 * Steps a headless engine by a fixed frame time and checks how particles are emitted, age, move
 * and are drawn. The tests start from one set of settings without variance, change a field or two,
 * add a system to the running scene and step a known number of frames. They then read the live
 * count from the system, or the quads from the renderer's recording. With such settings each
 * expected number can be worked out by hand. The last test turns the variances on and watches the
 * C library's random sequence instead.
 */
#include "engine_test_support.h"

#include "engine/particle_system.h"

#include <cstdlib>

namespace {

using enginetest::EngineTest;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Vec2;
namespace headless = engine::headless;

// 64 particles a second that live half a second, without any variance: at 1/64 one a frame, 32 alive.
ParticleSettings steadySettings()
{
    // Start and finish values are equal, so a quad keeps its size and colour for its whole life.
    // The maximum of 100 lies well above the 32 alive, so it does not limit emission unless a test
    // lowers it.
    ParticleSettings settings;
    settings.maxParticles = 100;
    settings.emissionRate = 64;
    settings.lifespan = 0.5f;
    settings.startSize = 10;
    settings.finishSize = 10;
    settings.startColor = engine::Color4F(1, 0.5f, 0, 1);
    settings.finishColor = settings.startColor;
    return settings;
}

class ParticleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // 1/64 is exact in binary floating point, so 32 frames add up to exactly 0.5 s. A step
        // such as 1/60 would round, and a birth or death could slip into a neighbouring frame.
        headless::setFrameDt(1.0f / 64.0f);
        scene = startScene();
    }

    ParticleSystem* addSystem(const ParticleSettings& settings, const Vec2& position = Vec2::ZERO)
    {
        ParticleSystem* system = ParticleSystem::createWithSettings(settings);
        system->setPosition(position);
        scene->addChild(system);
        return system;
    }

    // The live count after each of the next frames.
    std::vector<std::size_t> countsOverFrames(const ParticleSystem* system, int frames)
    {
        std::vector<std::size_t> counts;
        // Entry i holds the count after i + 1 further frames, so counts[15] belongs to the 16th
        // step from the call.
        for (int i = 0; i < frames; ++i) {
            headless::step();
            counts.push_back(system->getParticleCount());
        }
        return counts;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(ParticleTest, EmitsAtItsRateUpToItsMaximumAndParticlesDieAtTheEndOfTheirLife)
{
    struct Case {
        const char* name;
        int maxParticles;
        float emissionRate;
        std::size_t frame;
        std::size_t count;
    };
    // At 64 a second, frame 31 has 31 alive. The particle of frame 1 dies in frame 33, just as a
    // new one is born, so frame 60 still shows 32. An emission rate of 0 selects the derived rate:
    // 20 / 64 is 0.3125 a frame, which makes 5 after 16 frames.
    const Case cases[] = {
        {"first frame", 100, 64, 1, 1},
        {"still filling", 100, 64, 31, 31},
        {"as many die as are born", 100, 64, 32, 32},
        {"steady", 100, 64, 60, 32},
        {"capped", 10, 64, 60, 10},
        // maxParticles / lifespan: 20 a second, one every 3.2 frames.
        {"default rate", 10, 0, 16, 5},
        {"default rate, steady", 10, 0, 60, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = steadySettings();
        settings.maxParticles = c.maxParticles;
        settings.emissionRate = c.emissionRate;
        // Every case gets a new system, because its frame number counts from the start of
        // emission.
        ParticleSystem* system = addSystem(settings);
        EXPECT_EQ(countsOverFrames(system, static_cast<int>(c.frame)).back(), c.count);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, DurationEndsEmissionAndTheLiveParticlesFinish)
{
    ParticleSettings settings = steadySettings();
    // 0.25 s is 16 frames, half a particle's life, so nothing has died yet when emission ends.
    settings.duration = 0.25f;
    ParticleSystem* system = addSystem(settings);
    headless::step(15);
    EXPECT_TRUE(system->isActive());
    headless::step();
    EXPECT_FALSE(system->isActive());
    // These counts begin with frame 17. The particle of frame 1 is still alive in frame 32, at
    // index 15, and gone at index 16. The last one, born in frame 16, dies in frame 48, at index
    // 31.
    const std::vector<std::size_t> counts = countsOverFrames(system, 33);
    // 16 emitted; the first dies 32 frames after its birth, one a frame after that.
    EXPECT_EQ(counts[15], 16u);
    EXPECT_EQ(counts[16], 15u);
    EXPECT_EQ(counts[30], 1u);
    EXPECT_EQ(counts[31], 0u);
}

TEST_F(ParticleTest, StopLetsTheLiveParticlesFinishAndResetStartsAgain)
{
    ParticleSettings settings = steadySettings();
    settings.duration = 0.5f;
    ParticleSystem* system = addSystem(settings);
    headless::step(10);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // 10 + 22 makes frame 32, the last one in which the first particle is alive. Ten frames later
    // the one born in frame 10 has died as well.
    EXPECT_EQ(countsOverFrames(system, 22).back(), 10u);
    EXPECT_EQ(countsOverFrames(system, 10).back(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // The duration is 32 frames. Had the 10 frames before the stop been kept, emission would end
    // after 22 of these.
    headless::step(31);
    EXPECT_TRUE(system->isActive()) << "a reset gives the whole duration again";
    headless::step();
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 32u);
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereBornWhenTheEmitterMoves)
{
    engine::Node* holder = engine::Node::create();
    // The holder's offset makes the test cover the whole chain of parents: births lie at x 50 +
    // 100 = 150, and after the move at 50 + 300 = 350.
    holder->setPosition(50, 20);
    scene->addChild(holder);
    ParticleSystem* system = ParticleSystem::createWithSettings(steadySettings());
    system->setPosition(100, 100);
    holder->addChild(system);
    headless::step(2);
    system->setPosition(300, 100);
    headless::step();

    const auto& batches = headless::renderer().particleBatches();
    ASSERT_EQ(batches.size(), 1u);
    std::vector<float> centres;
    for (const engine::ParticleQuad& quad : batches[0].particles) {
        // Corners 0 and 2 are opposite, so their mean is the centre of the quad.
        centres.push_back((quad.corners[0].x + quad.corners[2].x) / 2);
        EXPECT_EQ(quad.corners[2] - quad.corners[0], Vec2(10, 10));
        EXPECT_EQ(quad.color, engine::Color4B(255, 128, 0, 255));
    }
    // Sorting leaves the order of particles within a batch open; only the set of positions
    // matters.
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(centres, (std::vector<float>{150, 150, 350}));
}

TEST_F(ParticleTest, MotionFollowsSpeedAngleAndGravity)
{
    ParticleSettings settings = steadySettings();
    // One particle at most, so the first quad in the batch is the one followed here.
    settings.maxParticles = 1;
    settings.angle = 90;
    settings.speed = 64;
    settings.gravity = Vec2(0, -64);
    const ParticleSystem* system = addSystem(settings);
    headless::step(5);
    ASSERT_EQ(system->getParticleCount(), 1u);
    // Born in frame 1; in each later frame the velocity takes gravity's share first, then moves the particle.
    float velocity = 64;
    float height = 0;
    // The velocity runs 63, 62, 61, 60, so the height ends at 246 / 64 = 3.84375.
    for (int frame = 2; frame <= 5; ++frame) {
        velocity -= 1;
        height += velocity / 64;
    }
    const engine::ParticleQuad& quad = headless::renderer().particleBatches().at(0).particles.at(0);
    EXPECT_NEAR((quad.corners[0].y + quad.corners[2].y) / 2, height, 1e-4f);
    EXPECT_NEAR((quad.corners[0].x + quad.corners[2].x) / 2, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, AHiddenSystemKeepsUpdatingButDrawsNothing)
{
    ParticleSystem* system = addSystem(steadySettings());
    system->setVisible(false);
    headless::step(8);
    EXPECT_EQ(system->getParticleCount(), 8u);
    EXPECT_TRUE(headless::renderer().particleBatches().empty());
    system->setVisible(true);
    headless::step();
    ASSERT_EQ(headless::renderer().particleBatches().size(), 1u);
    // Nine quads, not one: the eight particles born while hidden are drawn along with the new one.
    EXPECT_EQ(headless::renderer().particleBatches()[0].particles.size(), 9u);
}

// The game's draws keep their order whatever the particles do: the engine never draws from lrand48.
TEST_F(ParticleTest, RunningParticlesLeavesTheGamesRandomSequenceUnchanged)
{
    srand48(2024);
    std::vector<long> expected;
    for (int i = 0; i < 40; ++i) {
        expected.push_back(lrand48());
    }

    ParticleSettings settings = steadySettings();
    settings.lifespanVariance = 0.2f;
    settings.angleVariance = 180;
    settings.speed = 100;
    settings.speedVariance = 50;
    settings.startSizeVariance = 4;
    settings.sourcePositionVariance = Vec2(40, 8);
    settings.startColorVariance = engine::Color4F(0.2f, 0.2f, 0.2f, 0);
    // The same seed again, now with one draw after each frame. A single lrand48 call inside the
    // engine would shift all the later values against the expected list.
    srand48(2024);
    std::vector<long> drawn;
    ParticleSystem* system = addSystem(settings, Vec2(480, 320));
    for (int i = 0; i < 40; ++i) {
        headless::step();
        drawn.push_back(lrand48());
    }
    EXPECT_EQ(drawn, expected);

    // The variances were applied: the particles differ.
    const auto& quads = headless::renderer().particleBatches().at(0).particles;
    ASSERT_GT(system->getParticleCount(), 2u);
    EXPECT_NE(quads[0].corners[0], quads[1].corners[0]);
}

}  // namespace
