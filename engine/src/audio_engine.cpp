/*
 * Turns sound requests into calls on a replaceable backend. Play and preload requests first go
 * through resolve, and a missing file never reaches the backend. The engine keeps the clamped
 * volumes itself, so they survive a change of backend.
 */
#include "engine/audio_engine.h"

#include "engine/audio_recorder.h"
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float clampVolume(float volume)
{
    // NaN needs its own case because std::clamp would return it unchanged.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioEngine* AudioEngine::getInstance()
{
    static AudioEngine* instance = [] {
        auto* created = new AudioEngine();
        // The instance is never deleted, so the pointer captured by the hook stays valid for every
        // later reset.
        registerResetHook([created] { created->reset(); });
        return created;
    }();
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<AudioRecorder>()) {}

std::string AudioEngine::resolve(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->findFullPath(path);
    if (!fullPath.empty() && FileUtils::isFileExist(fullPath)) {
        return fullPath;
    }
    // insert reports whether the path is new, so a missing file is logged once per requested path
    // until reset clears the set.
    if (reportedMissing_.insert(path).second) {
        log("sound not played, file missing: %s", path.c_str());
    }
    return {};
}

void AudioEngine::preloadEffect(const std::string& path)
{
    const std::string fullPath = resolve(path);
    if (!fullPath.empty()) {
        backend_->preloadEffect(fullPath);
    }
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    const std::string fullPath = resolve(path);
    if (fullPath.empty()) {
        return 0;
    }
    // Id 0 means that nothing was played, so when the unsigned counter wraps around to 0 it moves
    // on to 1.
    if (++lastEffectId_ == 0) {
        lastEffectId_ = 1;
    }
    backend_->playEffect(lastEffectId_, fullPath, loop, pitch, pan, gain, effectsVolume_);
    return lastEffectId_;
}

void AudioEngine::stopEffect(unsigned id)
{
    if (id != 0) {
        backend_->stopEffect(id);
    }
}

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    const std::string fullPath = resolve(path);
    if (!fullPath.empty()) {
        backend_->playMusic(fullPath, loop, musicVolume_);
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    backend_->stopMusic(releaseData);
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // A null backend selects a fresh recorder. The current volumes are then handed over, since the
    // new backend has not seen earlier volume calls.
    backend_ = backend ? std::move(backend) : std::make_unique<AudioRecorder>();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setMusicVolume(musicVolume_);
}

AudioRecorder* AudioEngine::getRecorder() const
{
    // Null while the installed backend is of another type.
    return dynamic_cast<AudioRecorder*>(backend_.get());
}

void AudioEngine::reset()
{
    backend_ = std::make_unique<AudioRecorder>();
    effectsVolume_ = 1.0f;
    musicVolume_ = 1.0f;
    lastEffectId_ = 0;
    reportedMissing_.clear();
}

}  // namespace engine
