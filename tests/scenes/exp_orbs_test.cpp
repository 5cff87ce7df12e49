// The experience orbs of a machine scene: from their point they fly in three curves to the status bar's
// experience bar (which stands lower by the screen's top margin), one after another by their drawn delays,
// swinging to alternate sides, and shrink as they land; a second after they set off the status bar's tips
// breathe. Three quiet ones for every started spin, four with a sound for the experience symbols.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "Util.h"
#include "game/support/bonus_stage.h"

#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;
using engine::Vec2;

constexpr float kFineDt = 1.0f / 240.0f;

// One orb as the seed gives it: three fractions, drawn in this order.
struct OrbDraws {
    double swing;
    double size;
    double delay;
};

std::vector<OrbDraws> replayOrbs(long seed, int orbs)
{
    testsupport::DrawReplay replay(seed);
    std::vector<OrbDraws> draws;
    for (int i = 0; i < orbs; ++i) {
        const double r1 = static_cast<double>(replay.next()) / 2147483648.0;
        const double r2 = static_cast<double>(replay.next()) / 2147483648.0;
        const double r3 = static_cast<double>(replay.next()) / 2147483648.0;
        draws.push_back({r1, r2, r3});
    }
    return draws;
}

Vec2 cubic(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t)
{
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// Points along the three curves of orb i from `from` to the bar at `bar`.
std::vector<Vec2> pathOf(int i, const OrbDraws& draws, const Vec2& from, const Vec2& bar)
{
    const float d = static_cast<float>((i % 2 == 0 ? -2.0 : 2.0) * draws.swing * 60.0);
    const Vec2 turn(bar.x - 60.0f, bar.y);
    const Vec2 top(bar.x, bar.y + 60.0f);
    std::vector<Vec2> points;
    for (int k = 0; k <= 2000; ++k) {
        const float t = static_cast<float>(k) / 2000.0f;
        points.push_back(cubic(from, from, {turn.x + d, bar.y - 120.0f}, turn, t));
        points.push_back(cubic(turn, turn, {turn.x, bar.y + 120.0f}, top, t));
        points.push_back(cubic(top, top, {bar.x + 60.0f, bar.y + 30.0f}, bar, t));
    }
    return points;
}

float distanceTo(const std::vector<Vec2>& path, const Vec2& point)
{
    float nearest = std::numeric_limits<float>::max();
    for (const Vec2& on : path) {
        nearest = std::min(nearest, std::hypot(on.x - point.x, on.y - point.y));
    }
    return nearest;
}

// What became of one orb, frame by frame.
struct Flight {
    std::vector<Vec2> shownAt;
    double shownFrom = -1.0;
    double goneAt = -1.0;
    float lastScale = 1.0f;
};

class ExpOrbs : public SceneStage {
protected:
    void SetUp() override
    {
        SceneStage::SetUp();
        // A screen 80 points taller than the layout: the status bar stands 40 higher.
        headless::setDesignResolution(960.0f, 720.0f);
        game = open<ScriptedGame>();
        headless::setFrameDt(kFineDt);
        clearAudio();
    }

    // Follows every orb of the batch until all have landed, at most 2 s.
    std::vector<Flight> follow()
    {
        std::vector<engine::Retained<engine::Sprite>> orbs;
        for (engine::Node* child : game->expBatch->getChildren()) {
            orbs.emplace_back(static_cast<engine::Sprite*>(child));
        }
        std::vector<Flight> flights(orbs.size());
        for (int frame = 1; frame <= 480; ++frame) {
            headless::step();
            const double now = frame * static_cast<double>(kFineDt);
            for (std::size_t i = 0; i < orbs.size(); ++i) {
                Flight& flight = flights[i];
                if (flight.goneAt >= 0.0) {
                    continue;
                }
                if (orbs[i]->getParent() == nullptr) {
                    flight.goneAt = now;
                    continue;
                }
                if (orbs[i]->isVisible()) {
                    if (flight.shownFrom < 0.0) {
                        flight.shownFrom = now;
                    }
                    flight.shownAt.push_back(orbs[i]->getPosition());
                    flight.lastScale = orbs[i]->getScale();
                }
            }
        }
        return flights;
    }

    ScriptedGame* game = nullptr;
};

TEST_F(ExpOrbs, TheyFlyInThreeCurvesToTheExperienceBarByTheirDrawnDelays)
{
    const Vec2 bar(664.5f, 604.5f + Util::offsetY());
    ASSERT_EQ(bar.y, 644.5f);
    struct Case {
        long seed;
        bool quiet;
        Vec2 from;
    };
    for (const Case& c : {Case{3, true, {867.5f, 92.5f}}, Case{11, false, {207.5f, 512.0f}},
                          Case{29, false, {751.5f, 176.0f}}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const int count = c.quiet ? 3 : 4;
        const std::vector<OrbDraws> draws = replayOrbs(c.seed, count);
        clearAudio();
        game->_belizerExp(c.from, c.quiet);
        EXPECT_EQ(effectsPlayed(), c.quiet ? std::vector<std::string>{} : std::vector<std::string>{"exp"});
        const auto& orbs = game->expBatch->getChildren();
        ASSERT_EQ(orbs.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const engine::Node* orb = orbs[static_cast<std::size_t>(i)];
            EXPECT_EQ(orb->getPosition(), c.from) << "orb " << i;
            EXPECT_FALSE(orb->isVisible()) << "orb " << i;
            EXPECT_NEAR(orb->getScale(), 0.9 + draws[static_cast<std::size_t>(i)].size * 0.1, 1e-5) << "orb " << i;
            EXPECT_EQ(static_cast<const engine::Sprite*>(orb)->getTexture(), game->expBatch->getTexture());
        }

        const std::vector<Flight> flights = follow();
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("orb " + std::to_string(i));
            const OrbDraws& orb = draws[static_cast<std::size_t>(i)];
            const Flight& flight = flights[static_cast<std::size_t>(i)];
            const double delay = i * (0.05 + orb.delay * 0.05);
            EXPECT_NEAR(flight.shownFrom, delay, 1.5 * kFineDt);
            EXPECT_NEAR(flight.goneAt, delay + 1.0, 1.5 * kFineDt) << "0.6 s, 0.2 s and 0.2 s";
            EXPECT_NEAR(flight.lastScale, 0.1f, 0.02f) << "shrunk as it lands";
            const std::vector<Vec2> path = pathOf(i, orb, c.from, bar);
            float worst = 0.0f;
            for (const Vec2& at : flight.shownAt) {
                worst = std::max(worst, distanceTo(path, at));
            }
            EXPECT_LT(worst, 0.5f) << "off its curves by " << worst;
            ASSERT_FALSE(flight.shownAt.empty());
            const Vec2 last = flight.shownAt.back();
            // It lands at about 1000 points a second, and goes in the frame it lands.
            EXPECT_LT(std::hypot(last.x - bar.x, last.y - bar.y), 5.0f) << "lands on the bar";
        }
        EXPECT_EQ(timesPlayed("exp_notify"), 1u) << "a second after they set off";
    }
}

TEST_F(ExpOrbs, TheStatusBarsTipsBreatheOneSecondAfterTheOrbsSetOff)
{
    game->_belizerExp({300.0f, 300.0f}, true);
    headless::step(static_cast<int>(std::lround(1.0 / kFineDt)) - 2);
    EXPECT_EQ(timesPlayed("exp_notify"), 0u);
    headless::step(3);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"exp_notify"});
}

TEST_F(ExpOrbs, TheExperienceSymbolsSendFourWithTheirSoundAndAStartedSpinThreeFromTheSpinButton)
{
    game->onGetXP({420.0f, 288.0f}, {308.5f, 590.5f});
    EXPECT_TRUE(log.contains("onGetXP"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"exp"});
    ASSERT_EQ(game->expBatch->getChildrenCount(), 4u);
    EXPECT_EQ(game->expBatch->getChildren()[3]->getPosition(), Vec2(420.0f, 288.0f));
    headless::step(480);
    EXPECT_EQ(game->expBatch->getChildrenCount(), 0u) << "every orb takes itself away";

    clearAudio();
    // The panel hugs the bottom of the screen, so the spin button stands at its layout point on the screen.
    headless::tap(kSpinButton);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    ASSERT_EQ(game->expBatch->getChildrenCount(), 3u);
    for (const engine::Node* orb : game->expBatch->getChildren()) {
        EXPECT_EQ(orb->getPosition(), kSpinButton);
    }
}

}  // namespace
