// Walks the frames of an MP3 file (MPEG-1 Layer III) to check it is whole and to measure its length.
#pragma once

#include <optional>
#include <string>

namespace resource_check {

struct MpegAudioSummary {
    int frames = 0;
    int sampleRate = 0;
    double seconds = 0.0;
};

// Nothing, with a reason in error, when the file is missing, not MPEG-1 Layer III, or cut short.
std::optional<MpegAudioSummary> readMpegAudio(const std::string& path, std::string& error);

}  // namespace resource_check
