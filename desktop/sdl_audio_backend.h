// Real sound for the desktop runner: the audio engine's effects and music played through SDL2_mixer.
#pragma once

#include "engine/audio_backend.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class SdlAudioBackend : public engine::AudioBackend {
public:
    // Null, with a log line, when there is no sound device (the game then stays silent).
    static std::unique_ptr<SdlAudioBackend> create();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadEffect(const std::string& fullPath) override;
    // SDL2_mixer cannot change pitch: effects play at their own pitch. Pan -1 (left) to 1 (right).
    void playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan, float gain,
                    float effectsVolume) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

    void playMusic(const std::string& fullPath, bool loop, float musicVolume) override;
    void stopMusic(bool releaseData) override;
    void setMusicVolume(float volume) override;

    // What the mixer holds, for tests: the channel an effect plays on (-1 when it plays no more), the
    // channel's mixer volume (0 to 128), and the music's.
    int channelOf(unsigned id) const;
    int channelVolume(int channel) const;
    int musicVolume() const;
    bool isMusicPlaying() const;

private:
    struct Playing {
        unsigned id = 0;
        float gain = 1.0f;
    };
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& fullPath);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, Playing> channels_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool mixerOpen_ = false;
};

}  // namespace desktop
