/*
 * Builds a running scene around a 960 x 640 layer and reads back what the headless engine recorded
 * for it. startStage and restartStage first renew the engine and the player data, then set the
 * resource root, then call stageOn. Drawing queries see the last stepped frame, while the audio
 * list gathers calls until it is cleared.
 */
#include "game/support/ui_stage.h"

#include "Util.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace testsupport {

void UiStage::SetUp()
{
    GameTest::SetUp();
    startStage({});
}

DataCenter* UiStage::startStage(const std::map<std::string, std::string>& saved)
{
    DataCenter* data = startWith(saved);
    // Set again here because the restart inside startWith resets the engine.
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    stageOn(960.0f, 640.0f);
    return data;
}

DataCenter* UiStage::restartStage()
{
    DataCenter* data = restart();
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    stageOn(960.0f, 640.0f);
    // Unlike restart, this forgets what the start sent and logged, so tests see just what follows.
    host.clear();
    log.clear();
    return data;
}

void UiStage::stageOn(float width, float height)
{
    engine::headless::setFrameSize(width, height);
    // The side with room to spare is extended, so the layout always fits. A 1024 x 768 screen
    // gives 1.07 against 1.2, so the design is 960 wide and 768 * 960 / 1024 = 720 high, 80 points
    // more than the layout.
    if (width / 960.0f >= height / 640.0f) {
        engine::headless::setDesignResolution(width * 640.0f / height, 640.0f);
    } else {
        engine::headless::setDesignResolution(960.0f, height * 960.0f / width);
    }
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* frame = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 960.0f, 640.0f);
    frame->setPosition(Util::offsetX(), Util::offsetY());
    scene->addChild(frame);
    layout = frame;
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    // This frame brings the scene on stage and gives the drawing queries something to read.
    engine::headless::step();
}

engine::Vec2 UiStage::onScreen(const engine::Vec2& layoutPoint)
{
    return {layoutPoint.x + Util::offsetX(), layoutPoint.y + Util::offsetY()};
}

void UiStage::tapLayout(const engine::Vec2& layoutPoint)
{
    engine::headless::tap(onScreen(layoutPoint));
}

std::vector<engine::Vec2> UiStage::drawnAt(const std::string& image)
{
    std::vector<engine::Vec2> centres;
    for (const engine::RecordedQuad& quad : engine::headless::renderer().quads()) {
        // The slash makes whole path parts match, so add.png does not find btn_add.png.
        if (quad.textureKey.ends_with("/" + image)) {
            // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
            const engine::Vec2 centre((quad.corners[0].x + quad.corners[2].x) / 2.0f,
                                      (quad.corners[0].y + quad.corners[2].y) / 2.0f);
            centres.emplace_back(centre.x - Util::offsetX(), centre.y - Util::offsetY());
        }
    }
    return centres;
}

bool UiStage::drawnAt(const std::string& image, const engine::Vec2& centre)
{
    const std::vector<engine::Vec2> centres = drawnAt(image);
    return std::any_of(centres.begin(), centres.end(), [&centre](const engine::Vec2& drawnCentre) {
        return std::abs(drawnCentre.x - centre.x) < 0.01f && std::abs(drawnCentre.y - centre.y) < 0.01f;
    });
}

std::vector<std::string> UiStage::textsIn(const std::string& font)
{
    std::vector<std::string> texts;
    for (const engine::RecordedLabel& label : engine::headless::renderer().labels()) {
        if (label.font == font || label.font.ends_with("/" + font)) {
            texts.push_back(label.text);
        }
    }
    return texts;
}

std::vector<std::string> UiStage::effectsPlayed()
{
    std::vector<std::string> played;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
        if (call.kind == engine::AudioCall::Kind::PlayEffect) {
            played.push_back(std::filesystem::path(call.path).stem().string());
        }
    }
    return played;
}

void UiStage::clearAudio()
{
    engine::AudioEngine::getInstance()->getRecorder()->clear();
}

}  // namespace testsupport
