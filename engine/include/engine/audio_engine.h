// The audio engine: sound effects and background music with their volumes, played through a back end.
#pragma once

#include "engine/audio_backend.h"

#include <memory>
#include <set>
#include <string>

namespace engine {

class AudioRecorder;

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Paths resolve through the search paths. A missing file plays nothing and is logged once.
    void preloadEffect(const std::string& path);
    // The id of the playing effect, or 0 when nothing plays.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    // Clamped to 0..1; applies to the effects playing now and to later ones.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    // Clamped to 0..1; at 0 the music keeps playing.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Replaces the output; null brings back a fresh recorder. The new back end is told the volumes.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The recorder when it is the back end in use, else null.
    AudioRecorder* getRecorder() const;

    // Test reset: a fresh recorder, volumes 1, ids from 1 again, missing files logged anew.
    void reset();

private:
    AudioEngine();
    std::string resolve(const std::string& path);

    std::unique_ptr<AudioBackend> backend_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    unsigned lastEffectId_ = 0;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
