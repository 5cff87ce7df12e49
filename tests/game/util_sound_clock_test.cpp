/*
 * Checks the sound helpers and the clock of Util through what the engine records. The fixture
 * writes two tiny files into a scratch folder and makes that folder the resource root, so a helper
 * has to turn a bare name into the path of a real file; the test then reads the audio recorder's
 * calls back in order. The clock test needs no files: it swaps in a wall clock source that stands
 * at one fixed second.
 */
#include "Util.h"
#include "game/support/capture.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <type_traits>

namespace {

using engine::AudioCall;

class UtilSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::runResetHooks();
        for (const char* name : {"qv/sfx/stop1.mp3", "qv/sfx/bgm.mp3"}) {
            const std::string path = resources.path() + name;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // A failed write returns from SetUp here; gtest then skips the test body but still
            // runs TearDown.
            ASSERT_TRUE(engine::FileUtils::writeFile(path, std::string("ID3")));
        }
        engine::FileUtils::getInstance()->setResourceRoot(resources.path());
    }
    void TearDown() override { engine::runResetHooks(); }

    const std::vector<AudioCall>& calls() const
    {
        return engine::AudioEngine::getInstance()->getRecorder()->getCalls();
    }

    testsupport::TempFolder resources;
};

TEST_F(UtilSound, EffectsAndMusicGetTheExtensionAndPlainSettings)
{
    const unsigned id = Util::playEffect("qv/sfx/stop1", true);
    Util::preloadEffect("qv/sfx/stop1");
    Util::playBackMusic("qv/sfx/bgm", true);
    Util::stopBackMusic();
    EXPECT_NE(id, 0u);
    // Fatal, since the lines below index up to calls()[3].
    ASSERT_EQ(calls().size(), 4u);
    EXPECT_EQ(calls()[0].kind, AudioCall::Kind::PlayEffect);
    EXPECT_EQ(calls()[0].path, resources.path() + "qv/sfx/stop1.mp3");
    EXPECT_EQ(calls()[0].id, id);
    EXPECT_TRUE(calls()[0].loop);
    EXPECT_EQ(calls()[0].pitch, 1.0f);
    EXPECT_EQ(calls()[0].pan, 0.0f);
    EXPECT_EQ(calls()[0].gain, 1.0f);
    EXPECT_EQ(calls()[1].kind, AudioCall::Kind::PreloadEffect);
    EXPECT_EQ(calls()[1].path, resources.path() + "qv/sfx/stop1.mp3");
    EXPECT_EQ(calls()[2].kind, AudioCall::Kind::PlayMusic);
    EXPECT_EQ(calls()[2].path, resources.path() + "qv/sfx/bgm.mp3");
    EXPECT_TRUE(calls()[2].loop);
    EXPECT_EQ(calls()[3].kind, AudioCall::Kind::StopMusic);
    EXPECT_FALSE(calls()[3].releaseData);
}

TEST_F(UtilSound, AMissingSoundPlaysNothing)
{
    EXPECT_EQ(Util::playEffect("qv/sfx/none", false), 0u);
    EXPECT_TRUE(calls().empty());
}

TEST(UtilClock, RealTimeIsTheWallClockInSixtyFourBits)
{
    static_assert(std::is_same_v<decltype(Util::sharedInstance()->getREALTIME()), int64_t>);
    EXPECT_EQ(Util::sharedInstance(), Util::sharedInstance());
    // A second beyond the 32-bit range (the year 2106).
    constexpr int64_t later = 4354819200LL;
    engine::setWallClockSource([] { return later; });
    // Cut to 32 bits the value would be 59851904 (4354819200 - 4294967296), so a narrower type on
    // the way shows up here.
    EXPECT_EQ(Util::sharedInstance()->getREALTIME(), later);
    // A failed EXPECT does not return, so the fixed source is taken out even when the check above
    // fails.
    engine::setWallClockSource({});
}

}  // namespace
