// The stage of the bonus-game tests: a plain scene of the test's own, standing for the machine scene, with
// the pushed game over it; the game's draws foreseen from the seed; what was played, saved and logged.
#pragma once

#include "game/support/game_fixture.h"
#include "game/support/node_search.h"

#include "engine/node.h"
#include "engine/scene.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Counts its entries: a pushed game that pops itself lets it enter once more.
class EnterCountingScene : public engine::Scene {
public:
    static EnterCountingScene* create();
    void onEnter() override;
    int entries = 0;
};

// What lrand48 will give after srand48(seed), worked out before the code under test runs: the constructor
// seeds the generator, takes the values, and seeds it again so the game draws the same ones.
class DrawReplay {
public:
    explicit DrawReplay(long seed, std::size_t count = 8192);
    long next();
    // The next value modulo range, as the game's draws take it.
    long next(long range) { return next() % range; }
    std::size_t used() const { return cursor; }

private:
    std::vector<long> values;
    std::size_t cursor = 0;
};

// The first seed from `from` on whose replayed draws the predicate holds.
template <class Predicate>
long findSeed(Predicate holds, long from = 1, long tries = 2000000)
{
    for (long seed = from; seed < from + tries; ++seed) {
        srand48(seed);
        if (holds()) {
            return seed;
        }
    }
    return -1;
}

class BonusStage : public GameTest, protected NodeSearch {
protected:
    // Frames of 1/64 s, so that the games' times fall on exact frames.
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override;
    // The stand-in machine scene running on a fresh engine, with nothing played, sent or logged yet.
    void stage();

    // Pushes the scene over the stand-in machine scene and runs the frame in which it enters.
    void push(engine::Scene* scene);

    void stepSeconds(double seconds);
    double secondsSince(std::uint64_t frame) const;
    // Steps until the condition holds, within limit seconds; the seconds it took from now, or -1.
    double secondsUntil(const std::function<bool()>& condition, double limit);

    // The effects played since the last clear, as "qv/sfx/name" without the extension.
    std::vector<std::string> effectsPlayed() const;
    void clearEffects();
    // The log lines but those of the player data saving itself.
    std::vector<std::string> gameLogLines() const;
    std::size_t saves() const { return host.named("wsp_save_ud").size(); }
    int64_t chips() const { return DataCenter::sharedCenter()->getChips(); }

    EnterCountingScene* below = nullptr;
};

}  // namespace testsupport
