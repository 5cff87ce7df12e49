/*
 * Builds the scene on which dialogs are tested: a layer with one tap-counting button, wrapped in a
 * scene on a screen of fixed size. SetUp opens it, and tests then tap nodes and ask which effects
 * were played or what was logged. Sounds and log lines from the opening itself are cleared.
 */
#include "game/support/dialog_stage.h"

#include "SceneShape.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/menu.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {

// The layout sits 88.89 points in from the left of this screen, so offsets show in every position.
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;

bool endsWith(const std::string& text, const std::string& end)
{
    // The size is compared first, because the subtraction would wrap around for a text shorter
    // than its ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void DialogStage::SetUp()
{
    GameTest::SetUp();
    openStage();
}

void DialogStage::openStage()
{
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    engine::headless::setFrameSize(kScreenWidth, kScreenHeight);
    // Keeps the screen's proportions: 1280 * 640 / 720 gives a width of about 1137.78 for a height
    // of 640.
    engine::headless::setDesignResolution(kScreenWidth * 640.0f / kScreenHeight, 640.0f);

    layer = engine::Layer::create();
    // openStage() can be called again within a test, so the count starts over with the new button.
    sceneButtonTaps = 0;
    sceneButton = engine::MenuItem::create([this](engine::Ref*) { ++sceneButtonTaps; });
    sceneButton->setContentSize(engine::Size(80, 60));
    sceneButton->setPosition(120.0f, 560.0f);
    layer->addChild(engine::Menu::create(sceneButton));
    engine::Scene* scene = wrapInScene(layer);
    // Replaces, rather than runs, so that a scene queued by an application launch gives way to the stage.
    engine::Director::getInstance()->replaceScene(scene);
    // The new scene takes over in this frame, so the check and the clearing have to come after it.
    engine::headless::step();
    EXPECT_EQ(engine::headless::runningScene(), scene) << "the stage runs";
    engine::AudioEngine::getInstance()->getRecorder()->clear();
    log.clear();
}

void DialogStage::tapOn(const engine::Node* node)
{
    // Taps the node's anchor point, wherever its parents have moved it.
    engine::headless::tap(node->convertToWorldSpaceAR(engine::Vec2::ZERO));
}

std::size_t DialogStage::effectCount(const std::string& name) const
{
    const auto& calls = engine::AudioEngine::getInstance()->getRecorder()->getCalls();
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& call) {
        // The slash makes the whole file name count: "button" does not match a file called
        // "big_button.mp3".
        return call.kind == engine::AudioCall::Kind::PlayEffect && endsWith(call.path, "/" + name + ".mp3");
    }));
}

bool DialogStage::onlySavesAndMessagesLogged() const
{
    const auto lines = log.lines();
    // An empty log passes too. Comparing rfind from position 0 with 0 tests for a prefix.
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind(">>info saved:", 0) == 0 || line.rfind(">> SendMessageWithParams:", 0) == 0;
    });
}

}  // namespace testsupport
