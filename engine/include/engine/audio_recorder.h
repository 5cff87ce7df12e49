// The default audio back end: plays nothing and records every call, so tests can read what would sound.
#pragma once

#include "engine/audio_backend.h"

#include <string>
#include <vector>

namespace engine {

struct AudioCall {
    enum class Kind { PreloadEffect, PlayEffect, StopEffect, SetEffectsVolume, PlayMusic, StopMusic, SetMusicVolume };
    Kind kind;
    std::string path;
    unsigned id = 0;
    bool loop = false;
    float pitch = 0;
    float pan = 0;
    float gain = 0;
    bool releaseData = false;
    // The volumes in force once the call is done.
    float effectsVolume = 1;
    float musicVolume = 1;
};

class AudioRecorder : public AudioBackend {
public:
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan, float gain,
                    float effectsVolume) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& fullPath, bool loop, float musicVolume) override;
    void stopMusic(bool releaseData) override;
    void setMusicVolume(float volume) override;

    const std::vector<AudioCall>& getCalls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    AudioCall& record(AudioCall::Kind kind);

    std::vector<AudioCall> calls_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

}  // namespace engine
