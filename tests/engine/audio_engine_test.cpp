/*
 * Checks the audio engine through its recorder, which keeps a list of the calls made instead of
 * the sound heard. The fixture puts small files in a temporary resource folder, and the tests call
 * the engine by relative path and then compare the recorded kinds, full paths, ids and volumes.
 * The engine is a shared instance, so the reset hooks run before and after a test to keep volumes,
 * backend and recorded calls from leaking into the next.
 */
#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/service_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::FileUtils;
using Kind = AudioCall::Kind;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::runResetHooks();
        root = temp.path();
        FileUtils::getInstance()->setResourceRoot(root);
        ASSERT_TRUE(FileUtils::createDirectories(root + "qv/sfx"));
        for (const char* name : {"qv/sfx/stop1.mp3", "qv/sfx/bgm.mp3"}) {
            // The tests need these files to exist, not to hold real sound, because a path without
            // a file is refused.
            ASSERT_TRUE(FileUtils::writeFile(root + name, "tone"));
        }
        audio = AudioEngine::getInstance();
    }
    void TearDown() override { engine::runResetHooks(); }

    // The recorder is null once another backend is set, so calls() must not be used between
    // setBackend() and the next reset.
    const std::vector<AudioCall>& calls() const { return audio->getRecorder()->getCalls(); }

    service_test::TempFolder temp;
    std::string root;
    AudioEngine* audio = nullptr;
};

TEST_F(AudioEngineTest, RecordsEffectsWithArgumentsIdsAndTheVolumeInForce)
{
    audio->preloadEffect("qv/sfx/stop1.mp3");
    const unsigned first = audio->playEffect("qv/sfx/stop1.mp3", false, 1.0f, 0.0f, 1.0f);
    audio->setEffectsVolume(0.0f);
    const unsigned second = audio->playEffect("qv/sfx/stop1.mp3", true, 1.5f, -0.5f, 0.25f);
    audio->stopEffect(second);
    // Volumes are held within 0 to 1, so 3.0 is recorded and read back as 1.0.
    audio->setEffectsVolume(3.0f);

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    ASSERT_EQ(calls().size(), 6u);
    const std::string path = root + "qv/sfx/stop1.mp3";
    EXPECT_EQ(calls()[0].kind, Kind::PreloadEffect);
    EXPECT_EQ(calls()[0].path, path);
    EXPECT_EQ(calls()[1].kind, Kind::PlayEffect);
    EXPECT_EQ(calls()[1].id, first);
    EXPECT_EQ(calls()[1].effectsVolume, 1.0f);
    EXPECT_EQ(calls()[2].kind, Kind::SetEffectsVolume);
    EXPECT_EQ(calls()[2].effectsVolume, 0.0f);
    // An effect started at volume 0 is still recorded and gets an id. Its own gain stays 0.25,
    // apart from the shared effects volume of 0.
    const AudioCall& silenced = calls()[3];
    EXPECT_EQ(silenced.kind, Kind::PlayEffect);
    EXPECT_EQ(silenced.id, second);
    EXPECT_EQ(silenced.path, path);
    EXPECT_TRUE(silenced.loop);
    EXPECT_EQ(silenced.pitch, 1.5f);
    EXPECT_EQ(silenced.pan, -0.5f);
    EXPECT_EQ(silenced.gain, 0.25f);
    EXPECT_EQ(silenced.effectsVolume, 0.0f);
    EXPECT_EQ(calls()[4].kind, Kind::StopEffect);
    EXPECT_EQ(calls()[4].id, second);
    EXPECT_EQ(calls()[5].effectsVolume, 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
}

TEST_F(AudioEngineTest, MusicKeepsPlayingAtVolumeZeroAndStopsWithItsReleaseFlag)
{
    audio->setBackgroundMusicVolume(0.0f);
    audio->playBackgroundMusic("qv/sfx/bgm.mp3", true);
    // The value -2 is raised to 0, and the call is recorded like the others, which makes this
    // entry 2 of the five.
    audio->setBackgroundMusicVolume(-2.0f);
    audio->stopBackgroundMusic(false);
    audio->stopBackgroundMusic(true);
    ASSERT_EQ(calls().size(), 5u);
    EXPECT_EQ(calls()[1].kind, Kind::PlayMusic);
    EXPECT_EQ(calls()[1].path, root + "qv/sfx/bgm.mp3");
    EXPECT_TRUE(calls()[1].loop);
    EXPECT_EQ(calls()[1].musicVolume, 0.0f);
    EXPECT_EQ(calls()[2].musicVolume, 0.0f);
    EXPECT_EQ(calls()[3].kind, Kind::StopMusic);
    EXPECT_FALSE(calls()[3].releaseData);
    EXPECT_TRUE(calls()[4].releaseData);
}

TEST_F(AudioEngineTest, MissingFilePlaysNothingAndIsLoggedOnce)
{
    // The capture must exist before the first call. Six requests follow for three different paths,
    // and logging once per path gives three lines, with none.mp3 named once although it is asked
    // for four times.
    service_test::LogCapture log;
    EXPECT_EQ(audio->playEffect("qv/sfx/none.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("qv/sfx/none.mp3", true), 0u);
    audio->preloadEffect("qv/sfx/none.mp3");
    audio->playBackgroundMusic("qv/sfx/none.mp3");
    audio->playBackgroundMusic("qv/sfx/other.mp3");
    EXPECT_EQ(audio->playEffect(""), 0u);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.countContaining("qv/sfx/none.mp3"), 1);
}

TEST_F(AudioEngineTest, ResetBringsBackAFreshRecorderAndFullVolumes)
{
    audio->setEffectsVolume(0.5f);
    audio->setBackend(std::make_unique<engine::SilentAudioBackend>());
    EXPECT_EQ(audio->getRecorder(), nullptr);
    // An effect gets a nonzero id from this backend too, so callers can tell success from a
    // missing file without a recorder.
    EXPECT_NE(audio->playEffect("qv/sfx/stop1.mp3"), 0u);

    engine::runResetHooks();
    ASSERT_NE(audio->getRecorder(), nullptr);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

}  // namespace
