/*
 * Loads a whole MP3 into memory and hops from one frame header to the next, working out from each
 * header's bitrate, sample rate and padding where the following frame must start. Tags at both
 * ends are left out first, so the walk has to land exactly on the end of the audio, and a mismatch
 * on the way is reported through error. Playing time comes from the frame count, since no audio is
 * decoded.
 */
#include "resources/mpeg_audio_file.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace resource_check {
namespace {

// Indexed by the top four bits of the third header byte. The entries 0 and -1 carry no usable
// rate, and the kbps <= 0 test turns both away before the frame length is computed.
constexpr std::array<int, 16> kBitrateKbps{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
constexpr std::array<int, 4> kSampleRates{44100, 48000, 32000, -1};
constexpr int kSamplesPerFrame = 1152;

std::size_t id3v2Length(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') {
        return 0;
    }
    // Sizes are "synchsafe": seven bits per byte.
    return 10 + (static_cast<std::size_t>(bytes[6]) << 21 | static_cast<std::size_t>(bytes[7]) << 14 |
                 static_cast<std::size_t>(bytes[8]) << 7 | static_cast<std::size_t>(bytes[9]));
}

}  // namespace

std::optional<MpegAudioSummary> readMpegAudio(const std::string& path, std::string& error) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::size_t end = bytes.size();
    // An ID3v1 tag fills the last 128 bytes. Left in, it would be taken for a broken frame.
    if (end >= 128 && bytes[end - 128] == 'T' && bytes[end - 127] == 'A' && bytes[end - 126] == 'G') {
        end -= 128;
    }
    MpegAudioSummary summary;
    std::size_t pos = id3v2Length(bytes);
    while (pos < end) {
        if (end - pos < 4) {
            error = path + ": stray bytes after the last frame";
            return std::nullopt;
        }
        const unsigned char* header = bytes.data() + pos;
        const bool sync = header[0] == 0xFF && (header[1] & 0xE0) == 0xE0;
        const int version = (header[1] >> 3) & 0x3;  // 3 = MPEG-1
        const int layer = (header[1] >> 1) & 0x3;    // 1 = Layer III
        if (!sync || version != 3 || layer != 1) {
            error = path + ": no MPEG-1 Layer III frame at byte " + std::to_string(pos);
            return std::nullopt;
        }
        const int kbps = kBitrateKbps[header[2] >> 4];
        const int rate = kSampleRates[(header[2] >> 2) & 0x3];
        const int padding = (header[2] >> 1) & 0x1;
        if (kbps <= 0 || rate <= 0) {
            error = path + ": bad bitrate or sample rate at byte " + std::to_string(pos);
            return std::nullopt;
        }
        // A sampleRate of 0 means no frame has been read yet, so the first frame sets the rate for
        // the rest.
        if (summary.sampleRate != 0 && summary.sampleRate != rate) {
            error = path + ": the sample rate changes at byte " + std::to_string(pos);
            return std::nullopt;
        }
        summary.sampleRate = rate;
        // 1152 samples are 144 bytes per bit of rate, times 1000 for kbps. At 128 kbps and 44100
        // Hz the integer division gives 417, or 418 with padding.
        const std::size_t length = static_cast<std::size_t>(144000 * kbps / rate + padding);
        if (pos + length > end) {
            error = path + ": the last frame is cut short";
            return std::nullopt;
        }
        pos += length;
        ++summary.frames;
    }
    // A leading tag that claims to reach past the end also arrives here, because the loop never
    // runs. The check keeps sampleRate from being 0 in the division below.
    if (summary.frames == 0) {
        error = path + ": no audio frames";
        return std::nullopt;
    }
    summary.seconds = static_cast<double>(summary.frames) * kSamplesPerFrame / summary.sampleRate;
    return summary;
}

}  // namespace resource_check
