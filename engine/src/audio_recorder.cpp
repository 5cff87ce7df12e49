/*
 * An audio backend that plays nothing and appends each request to a list of calls. Every entry
 * also carries both volumes in force at that moment, so a later volume change doesn't alter older
 * entries.
 */
#include "engine/audio_recorder.h"

namespace engine {

AudioCall& AudioRecorder::record(AudioCall::Kind kind)
{
    AudioCall call{kind, {}};
    call.effectsVolume = effectsVolume_;
    call.musicVolume = musicVolume_;
    calls_.push_back(call);
    // The caller fills in the remaining fields through this reference before anything else is
    // recorded, as a growing list may move its entries.
    return calls_.back();
}

void AudioRecorder::preloadEffect(const std::string& fullPath)
{
    record(AudioCall::Kind::PreloadEffect).path = fullPath;
}

void AudioRecorder::playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan, float gain,
                               float effectsVolume)
{
    effectsVolume_ = effectsVolume;
    AudioCall& call = record(AudioCall::Kind::PlayEffect);
    call.id = id;
    call.path = fullPath;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
}

void AudioRecorder::stopEffect(unsigned id)
{
    record(AudioCall::Kind::StopEffect).id = id;
}

void AudioRecorder::setEffectsVolume(float volume)
{
    // Stored before recording, because record copies the member and the entry must show the new
    // volume.
    effectsVolume_ = volume;
    record(AudioCall::Kind::SetEffectsVolume);
}

void AudioRecorder::playMusic(const std::string& fullPath, bool loop, float musicVolume)
{
    musicVolume_ = musicVolume;
    AudioCall& call = record(AudioCall::Kind::PlayMusic);
    call.path = fullPath;
    call.loop = loop;
}

void AudioRecorder::stopMusic(bool releaseData)
{
    record(AudioCall::Kind::StopMusic).releaseData = releaseData;
}

void AudioRecorder::setMusicVolume(float volume)
{
    musicVolume_ = volume;
    record(AudioCall::Kind::SetMusicVolume);
}

}  // namespace engine
