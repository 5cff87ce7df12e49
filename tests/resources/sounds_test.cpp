// Every sound the game plays exists under its name with ".mp3" and is a whole MP3 of its listed length.
#include <gtest/gtest.h>

#include "resources/generated_set.h"
#include "resources/mpeg_audio_file.h"

namespace resource_check {
namespace {

// The encoder adds its delay, end padding and one information frame to the tone.
constexpr double kEncoderSlackSeconds = 0.15;

TEST(GeneratedSounds, EverySoundIsAWholeMp3OfItsListedLength) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.sounds.empty());
    for (const auto& entry : list.sounds) {
        std::string error;
        const auto sound = readMpegAudio(generatedPath(entry.name + ".mp3"), error);
        if (!sound) {
            ADD_FAILURE() << error;
            continue;
        }
        const double listed = entry.lengthMs / 1000.0;
        EXPECT_EQ(sound->sampleRate, 44100) << entry.name;
        EXPECT_GE(sound->seconds, listed) << entry.name;
        EXPECT_LE(sound->seconds, listed + kEncoderSlackSeconds) << entry.name;
    }
}

}  // namespace
}  // namespace resource_check
