// The output side of the audio engine: what a real sound device or the test recorder must provide, and the
// silent output.
#pragma once

#include <string>

namespace engine {

// Paths are full paths of existing files; volumes are already clamped to 0..1. Called on the main loop.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const std::string& fullPath) = 0;
    // effectsVolume is the volume in force; it scales gain.
    virtual void playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan, float gain,
                            float effectsVolume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    // Applies to the effects playing now and to later ones.
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playMusic(const std::string& fullPath, bool loop, float musicVolume) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    // At 0 the music goes on playing, silently.
    virtual void setMusicVolume(float volume) = 0;
};

// An output that plays nothing and keeps nothing: for runs without a sound device.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadEffect(const std::string&) override {}
    void playEffect(unsigned, const std::string&, bool, float, float, float, float) override {}
    void stopEffect(unsigned) override {}
    void setEffectsVolume(float) override {}
    void playMusic(const std::string&, bool, float) override {}
    void stopMusic(bool) override {}
    void setMusicVolume(float) override {}
};

}  // namespace engine
