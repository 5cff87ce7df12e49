// Every listed resource loads through the engine by the name the game uses, with no missing-resource line.
#include <gtest/gtest.h>

#include "resources/generated_set.h"

#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite_frame_cache.h"
#include "engine/testing/headless.h"
#include "engine/texture_cache.h"

namespace resource_check {
namespace {

// Collects what the engine logs during a test. The tests end by comparing logLines with an empty
// list, so one logged line fails them even if the resources loaded, and the failure prints the
// lines.
class EngineLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is installed first so that lines logged by the remaining setup are collected
        // too. It holds a pointer to this fixture.
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::headless::reset();
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot());
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        engine::headless::reset();
        // The old sink must be back before the fixture is destroyed, or the engine would keep a
        // callback into a dead object. Restoring it last keeps logLines as the target during the
        // resets.
        engine::setLogSink(previousSink_);
    }

    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

TEST_F(EngineLoading, EveryImageLoadsAsATextureOfItsListedSize) {
    const auto& list = listedResources();
    // An empty list would skip the loop and pass without checking anything.
    ASSERT_FALSE(list.images.empty());
    for (const auto& entry : list.images) {
        const engine::Texture* texture = engine::TextureCache::getInstance()->addImage(entry.name);
        // ASSERT rather than EXPECT, since the next lines use the pointer.
        ASSERT_NE(texture, nullptr) << entry.name;
        EXPECT_EQ(texture->getWidth(), entry.width) << entry.name;
        EXPECT_EQ(texture->getHeight(), entry.height) << entry.name;
    }
    EXPECT_EQ(logLines, std::vector<std::string>());
}

TEST_F(EngineLoading, EverySheetGivesEachOfItsFramesAtTheirListedSize) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.sheets.empty());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const auto& sheet : list.sheets) {
        // The sheet has to be loaded before its frames can be asked for by name. A failure ends
        // the test, as the lookups that follow depend on it.
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet.path)) << sheet.path;
        for (const auto& entry : sheet.frames) {
            const engine::SpriteFrame* frame = frames->getSpriteFrameByName(entry.name);
            ASSERT_NE(frame, nullptr) << sheet.path << ": " << entry.name;
            EXPECT_EQ(frame->getOriginalSize(),
                      engine::Size(static_cast<float>(entry.width), static_cast<float>(entry.height)))
                << entry.name;
        }
    }
    EXPECT_EQ(logLines, std::vector<std::string>());
}

TEST_F(EngineLoading, EveryFontLaysOutEveryCharacterItHas) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.fonts.empty());
    std::string printable;
    // Space to tilde is 95 characters in ASCII, so the check below expects 94 quads. The loop can
    // end because tilde is 126, one below the largest signed char.
    for (char c = ' '; c <= '~'; ++c) {
        printable += c;
    }
    for (const auto& entry : list.fonts) {
        engine::Label* label = engine::Label::createWithBMFont(printable, entry.path);
        EXPECT_FALSE(label->isEmpty()) << entry.path;
        // Every character but the space has a picture.
        EXPECT_EQ(label->getGlyphQuads().size(), printable.size() - 1) << entry.path;
    }
    EXPECT_EQ(logLines, std::vector<std::string>());
}

TEST_F(EngineLoading, EveryParticleFileGivesASystemWithItsTexture) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.particles.empty());
    for (const auto& entry : list.particles) {
        const engine::ParticleSystem* system = engine::ParticleSystem::create(entry.path);
        EXPECT_FALSE(system->isEmpty()) << entry.path;
        ASSERT_NE(system->getTexture(), nullptr) << entry.path;
        // The key is expected to be the full path below the resource root, so the name from the
        // list goes through generatedPath first.
        EXPECT_EQ(system->getTexture()->getKey(), generatedPath(entry.texture)) << entry.path;
        EXPECT_GT(system->getSettings().maxParticles, 0) << entry.path;
    }
    EXPECT_EQ(logLines, std::vector<std::string>());
}

TEST_F(EngineLoading, EverySoundPlaysByItsNameWithMp3Appended) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.sounds.empty());
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const auto& entry : list.sounds) {
        // The list holds sound names without their extension, so it is added for both calls.
        audio->preloadEffect(entry.name + ".mp3");
        // An id of 0 counts as a sound that did not start.
        EXPECT_NE(audio->playEffect(entry.name + ".mp3"), 0u) << entry.name;
    }
    EXPECT_EQ(logLines, std::vector<std::string>());
}

}  // namespace
}  // namespace resource_check
