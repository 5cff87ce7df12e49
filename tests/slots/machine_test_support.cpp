/*
 * Builds and clears the headless stage that machine layer tests run on, and supplies scripted
 * windows and readings of what has happened. SetUp resets the engine before anything else, chooses
 * the screen before the layout exists, and runs one frame once the scene is in place. TearDown
 * also restores the shared player data, which outlives the test.
 */
#include "machine_test_support.h"

#include "engine/director.h"
#include "engine/file_utils.h"

#include "Util.h"

namespace view_test {

void MachineStage::SetUp()
{
    resetEngine();
    engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
    useScreen(960.0f, 640.0f);
    setBalances(1000000, 100);
    DataCenter::sharedCenter()->setExpBonus(50);
    scene = engine::Scene::create();
    layout = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 960.0f, 640.0f);
    layout->setPosition(Util::offsetX(), Util::offsetY());
    scene->addChild(layout);
    engine::Director::getInstance()->runWithScene(scene);
    engine::headless::step();
}

void MachineStage::TearDown()
{
    DataCenter::sharedCenter()->boostMultiplier = 1;
    DataCenter::sharedCenter()->newInstallerSymbols.clear();
    resetEngine();
}

void MachineStage::useScreen(float width, float height)
{
    engine::headless::setFrameSize(width, height);
    // Screens wider than 3:2 keep a design height of 640 and the others a width of 960, so the
    // layout fits whole: 1024 x 768 gives 960 x 720.
    if (width / 960.0f >= height / 640.0f) {
        engine::headless::setDesignResolution(width * 640.0f / height, 640.0f);
    } else {
        engine::headless::setDesignResolution(960.0f, height * 960.0f / width);
    }
    if (layout != nullptr) {
        layout->setPosition(Util::offsetX(), Util::offsetY());
    }
}

std::vector<std::string> MachineStage::effectsPlayed() const
{
    std::vector<std::string> played;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
        if (call.kind == engine::AudioCall::Kind::PlayEffect) {
            played.push_back(call.path);
        }
    }
    return played;
}

double MachineStage::secondsSince(std::uint64_t frame) const
{
    // The frame must not lie ahead of the current count, as the subtraction is unsigned; 90 frames
    // give about 1.5 seconds.
    return static_cast<double>(engine::headless::frameCount() - frame) * kDt;
}

void queueWindow(const slot_test::Rows& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (const int id : row) {
            if (!text.empty()) {
                text += ',';
            }
            text += std::to_string(id);
        }
    }
    DataCenter::sharedCenter()->newInstallerSymbols.push_back(text);
}

slot_test::Rows quietWindow()
{
    return {{{5, 1, 5, 6, 5}, {6, 1, 6, 5, 6}, {5, 1, 5, 6, 5}, {6, 1, 6, 5, 6}}};
}

}  // namespace view_test
