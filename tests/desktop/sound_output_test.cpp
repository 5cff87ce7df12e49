// The runner's sound output: the mixer when a device opens, silence otherwise, and never the test recorder.
#include "sound_output.h"

#include "sdl_audio_backend.h"

#include "engine/audio_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SoundOutputTest, TheMixerWhenADeviceOpensAndSilenceThatKeepsNothingOtherwise)
{
    const struct {
        const char* what;
        bool headless;
        // SDL's device that plays into nothing, and one that does not exist.
        const char* driver;
        bool mixer;
    } cases[] = {
        {"window with a device", false, "dummy", true},
        {"window without a device", false, "no-such-driver", false},
        {"headless with a device", true, "dummy", false},
    };
    for (const auto& c : cases) {
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        const std::unique_ptr<engine::AudioBackend> output = desktop::makeSoundOutput(c.headless);
        ASSERT_NE(output, nullptr) << c.what;
        EXPECT_EQ(dynamic_cast<desktop::SdlAudioBackend*>(output.get()) != nullptr, c.mixer) << c.what;
        EXPECT_EQ(dynamic_cast<engine::AudioRecorder*>(output.get()), nullptr) << c.what;
    }
}

}  // namespace
