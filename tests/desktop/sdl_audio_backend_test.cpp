// Real sound through SDL2_mixer, on SDL's dummy device: the audio engine's calls and volumes reach the mixer.
#include "sdl_audio_backend.h"

#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

using desktop::SdlAudioBackend;

// Plays through the real audio engine with a real backend behind it. The engine owns the backend
// once it is set; the raw pointer here only serves to look inside and must not be used after
// TearDown has replaced it.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A device that plays into nothing, on any machine.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::headless::reset();
        engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
        // SDL reads the driver's name when its audio starts, so the variable has to be set before
        // this call.
        std::unique_ptr<SdlAudioBackend> created = SdlAudioBackend::create();
        // A fatal failure in SetUp skips the test's body, so the tests can use backend without
        // checking it.
        ASSERT_NE(created, nullptr);
        backend = created.get();
        audio().setBackend(std::move(created));
    }
    void TearDown() override
    {
        audio().setBackend(nullptr);
        engine::FileUtils::getInstance()->reset();
        engine::headless::reset();
    }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }

    SdlAudioBackend* backend = nullptr;
};

TEST_F(SdlAudioBackendTest, EffectsPlayAtTheirGainTimesTheEffectsVolumeAndStopByTheirId)
{
    audio().setEffectsVolume(0.5f);
    // Both effects loop, so they still hold their channels when they are looked up.
    const unsigned loud = audio().playEffect("qv/sfx/button.mp3", true, 1.0f, 0.0f, 1.0f);
    const unsigned soft = audio().playEffect("qv/sfx/buy.mp3", true, 1.0f, -1.0f, 0.5f);
    ASSERT_NE(loud, 0u);
    ASSERT_NE(soft, 0u);
    const int loudChannel = backend->channelOf(loud);
    const int softChannel = backend->channelOf(soft);
    ASSERT_GE(loudChannel, 0);
    ASSERT_GE(softChannel, 0);
    EXPECT_NE(loudChannel, softChannel);
    // The mixer's full volume is 128: 128 x 1.0 x 0.5 = 64 for the loud effect and 128 x 0.5 x 0.5
    // = 32 for the soft one.
    EXPECT_EQ(backend->channelVolume(loudChannel), 64);
    EXPECT_EQ(backend->channelVolume(softChannel), 32);

    // The volume reaches the effects that play now; 0 silences them.
    audio().setEffectsVolume(1.0f);
    EXPECT_EQ(backend->channelVolume(loudChannel), 128);
    EXPECT_EQ(backend->channelVolume(softChannel), 64);
    audio().setEffectsVolume(0.0f);
    EXPECT_EQ(backend->channelVolume(loudChannel), 0);

    audio().stopEffect(loud);
    EXPECT_EQ(backend->channelOf(loud), -1);
    // Stopping one effect leaves the other on the channel it had.
    EXPECT_EQ(backend->channelOf(soft), softChannel);
}

TEST_F(SdlAudioBackendTest, AGainOutOfRangeNeverPlaysLouderThanFullOrAboveSilence)
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float gain;
        // A gain of 0.25 gives 128 x 0.25 = 32, and 3.0 is held at 128. NaN needs its own care,
        // because std::clamp would return it unchanged. The numbers also rely on the effects
        // volume being full after SetUp.
        int mixerVolume;
    } cases[] = {{-1.0f, 0}, {-0.01f, 0}, {notANumber, 0}, {0.0f, 0}, {0.25f, 32}, {1.0f, 128}, {3.0f, 128}};
    for (const auto& c : cases) {
        // Each effect loops, so each takes a channel of its own that nothing has played on yet.
        const unsigned id = audio().playEffect("qv/sfx/button.mp3", true, 1.0f, 0.0f, c.gain);
        const int channel = backend->channelOf(id);
        ASSERT_GE(channel, 0) << c.gain;
        EXPECT_EQ(backend->channelVolume(channel), c.mixerVolume) << c.gain;
    }
}

TEST_F(SdlAudioBackendTest, MusicKeepsPlayingAtVolumeZeroUntilStopped)
{
    audio().playBackgroundMusic("qv/sfx/bg2.mp3", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_EQ(backend->musicVolume(), 128);
    audio().setBackgroundMusicVolume(0.0f);
    EXPECT_EQ(backend->musicVolume(), 0);
    // Volume 0 must not stop or pause the music, so it can be turned up again where it is.
    EXPECT_TRUE(backend->isMusicPlaying());
    audio().stopBackgroundMusic(true);
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, AFileThatIsNoSoundPlaysNothingAndIsLogged)
{
    std::vector<std::string> lines;
    const engine::LogSink previous = engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const std::string notSound = std::string(GAME_RESOURCE_ROOT) + "/qv/gfx/img_loading_bg.png";
    // Goes straight to the backend with an id chosen here, so the result does not depend on the
    // audio engine.
    backend->playEffect(7, notSound, false, 1.0f, 0.0f, 1.0f, 1.0f);
    // The sink refers to the local lines, so it is put back before any assertion can leave the
    // test early.
    engine::setLogSink(previous);
    EXPECT_EQ(backend->channelOf(7), -1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot be decoded"), std::string::npos);
}

}  // namespace
