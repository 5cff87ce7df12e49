/*
 * Sets a counting scene running on the engine, pushes the scene under test over it, and steps
 * frames while tests read back sounds, log lines and elapsed time. Time is the number of frames
 * times kDt, not a clock, so results do not depend on the machine's speed. SetUp calls stage(),
 * which has to come before push().
 */
#include "game/support/bonus_stage.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/testing/headless.h"

#include <cstdlib>

namespace testsupport {

EnterCountingScene* EnterCountingScene::create()
{
    return engine::createWith<EnterCountingScene>([](EnterCountingScene& scene) { return scene.init(); });
}

void EnterCountingScene::onEnter()
{
    Scene::onEnter();
    ++entries;
}

// The generator is shared by the whole process: any other lrand48 call before the game's draws
// puts the game out of step with the replay.
DrawReplay::DrawReplay(long seed, std::size_t count)
{
    srand48(seed);
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(lrand48());
    }
    srand48(seed);
}

long DrawReplay::next()
{
    // Gives -1 once the recorded values are used up, a value lrand48 itself cannot return.
    return cursor < values.size() ? values[cursor++] : -1;
}

void BonusStage::SetUp()
{
    GameTest::SetUp();
    stage();
}

void BonusStage::stage()
{
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    engine::headless::setFrameDt(kDt);
    DataCenter::sharedCenter();
    below = EnterCountingScene::create();
    engine::Director::getInstance()->runWithScene(below);
    engine::headless::step();
    // Cleared after the first frame, so that whatever starting up sent, logged or played is not
    // counted.
    host.clear();
    log.clear();
    clearEffects();
}

void BonusStage::push(engine::Scene* scene)
{
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->pushScene(scene);
    engine::headless::step();
    ASSERT_EQ(engine::headless::runningScene(), scene);
}

void BonusStage::stepSeconds(double seconds)
{
    const std::uint64_t start = engine::headless::frameCount();
    // Part frames round up: 0.1 s is 6.4 frames and takes 7. The small margin keeps rounding
    // errors from adding a frame.
    while (secondsSince(start) < seconds - 1e-9) {
        engine::headless::step();
    }
}

double BonusStage::secondsSince(std::uint64_t frame) const
{
    return static_cast<double>(engine::headless::frameCount() - frame) * kDt;
}

double BonusStage::secondsUntil(const std::function<bool()>& condition, double limit)
{
    const std::uint64_t start = engine::headless::frameCount();
    while (!condition()) {
        // The condition is looked at before the limit, so one that already holds gives 0.
        if (secondsSince(start) > limit) {
            return -1.0;
        }
        engine::headless::step();
    }
    return secondsSince(start);
}

std::vector<std::string> BonusStage::effectsPlayed() const
{
    std::vector<std::string> played;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
        if (call.kind != engine::AudioCall::Kind::PlayEffect) {
            continue;
        }
        // The path must contain "qv/", or substr throws; what comes before it is dropped.
        std::string name = call.path.substr(call.path.find("qv/"));
        if (name.size() > 4 && name.ends_with(".mp3")) {
            name.resize(name.size() - 4);
        }
        played.push_back(name);
    }
    return played;
}

std::vector<std::string> BonusStage::gameLogLines() const
{
    std::vector<std::string> lines = log.lines();
    std::erase_if(lines, [](const std::string& line) {
        return line.starts_with(">> SendMessageWithParams:") || line.starts_with(">>info saved:");
    });
    return lines;
}

void BonusStage::clearEffects()
{
    engine::AudioEngine::getInstance()->getRecorder()->clear();
}

}  // namespace testsupport
