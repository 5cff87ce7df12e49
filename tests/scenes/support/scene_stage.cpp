/*
 * Gives scene tests a player, a clock and taps, and reads back what the headless engine recorded.
 * SetUp starts the default player, and a test that needs other balances calls startPlayer again
 * before it opens its scene. Taps take layout points and go through onScreen, while times in
 * seconds go through framesOf, so both follow one conversion. Recorded sounds pile up until
 * clearAudio, so a test clears them just before the action it measures.
 */
#include "scenes/support/scene_stage.h"

#include "Util.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/file_utils.h"
#include "engine/recording_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace scene_test {

int64_t firstXpOf(int level)
{
    // Indexed by level, with entry 0 only a filler: level 2 gives 80 and level 8 gives 30000.
    static const int64_t firstXp[] = {0, 0, 80, 500, 1000, 5000, 10000, 20000, 30000};
    if (level >= 1 && level < static_cast<int>(std::size(firstXp))) {
        return firstXp[level];
    }
    if (level >= 22 && level <= 33) {
        // Level 21 ends at 400000, the next ones every 50000.
        return 400000 + 50000 * static_cast<int64_t>(level - 22);
    }
    // The failure does not stop the test, which goes on with the experience of level 1.
    ADD_FAILURE() << "no experience known for level " << level;
    return 0;
}

void SceneStage::SetUp()
{
    GameTest::SetUp();
    startPlayer({});
}

void SceneStage::TearDown()
{
    // Windows that were queued but that no spin took are dropped here, before the base fixture
    // goes down.
    DataCenter::sharedCenter()->newInstallerSymbols.clear();
    GameTest::TearDown();
}

DataCenter* SceneStage::startPlayer(const Player& player)
{
    DataCenter* data = startWith({{"chips", std::to_string(player.chips)},
                                  {"gems", std::to_string(player.gems)},
                                  {"exp", std::to_string(player.xp)},
                                  {"pw", std::to_string(player.puzzleWild)},
                                  {"pm", std::to_string(player.puzzleMiddle)}});
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    engine::headless::setFrameSize(960.0f, 640.0f);
    engine::headless::setDesignResolution(960.0f, 640.0f);
    data->boostMultiplier = 1;
    return data;
}

engine::Vec2 onScreen(const engine::Vec2& layoutPoint)
{
    return {layoutPoint.x + Util::offsetX(), layoutPoint.y + Util::offsetY()};
}

void tapLayout(const engine::Vec2& layoutPoint)
{
    engine::headless::tap(onScreen(layoutPoint));
}

void holdLayout(const engine::Vec2& layoutPoint, int frames)
{
    engine::headless::touchBegan(0, onScreen(layoutPoint));
    engine::headless::step(frames);
    engine::headless::touchEnded(0, onScreen(layoutPoint));
}

int framesOf(double seconds)
{
    // Rounds because the float kDt lies slightly above 1/60: 0.25 / kDt is just under 15, and a
    // plain cast would give 14 frames.
    return static_cast<int>(std::lround(seconds / kDt));
}

void stepSeconds(double seconds)
{
    engine::headless::step(framesOf(seconds));
}

bool stepUntil(const std::function<bool()>& condition, double seconds)
{
    return engine::headless::stepUntil(condition, framesOf(seconds));
}

std::vector<std::string> effectsPlayed()
{
    std::vector<std::string> played;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
        if (call.kind == engine::AudioCall::Kind::PlayEffect) {
            // Call order and repeats are kept, so tests can compare the whole sequence; a path
            // ending in coins_get2.mp3 becomes coins_get2.
            played.push_back(std::filesystem::path(call.path).stem().string());
        }
    }
    return played;
}

std::size_t timesPlayed(const std::string& effect)
{
    const std::vector<std::string> played = effectsPlayed();
    return static_cast<std::size_t>(std::count(played.begin(), played.end(), effect));
}

void clearAudio()
{
    engine::AudioEngine::getInstance()->getRecorder()->clear();
}

std::size_t timesDrawn(const std::string& image)
{
    std::size_t drawn = 0;
    for (const engine::RecordedQuad& quad : engine::headless::renderer().quads()) {
        // A quad counts once even if both names match. The match is by ending, so "1.png" also
        // counts "11.png".
        drawn += quad.textureKey.ends_with(image) || quad.frameName.ends_with(image) ? 1 : 0;
    }
    return drawn;
}

std::vector<std::string> resourceErrors(const std::vector<std::string>& lines)
{
    static const char* const marks[] = {"not found", "missing", "cannot", "not loaded", "no sprite frame",
                                        "no texture"};
    std::vector<std::string> errors;
    for (const std::string& line : lines) {
        for (const char* mark : marks) {
            if (line.find(mark) != std::string::npos) {
                errors.push_back(line);
                // A line holding several marks is listed once.
                break;
            }
        }
    }
    return errors;
}

std::size_t childrenTagged(const engine::Node* node, int tag)
{
    std::size_t tagged = 0;
    for (const engine::Node* child : node->getChildren()) {
        tagged += child->getTag() == tag ? 1 : 0;
    }
    return tagged;
}

}  // namespace scene_test
