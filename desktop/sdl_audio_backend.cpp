/*
 * Plays the engine's effects and music through SDL_mixer. Decoded effects are cached by path until
 * the backend is destroyed, while a single piece of music is held at a time. Each started effect
 * is noted under its mixer channel with its id and own gain, which is how later calls find it by
 * id or rescale it. Entries outlive the sound and are replaced when the channel is used again, so
 * a lookup by id also checks that the channel is playing.
 */
#include "sdl_audio_backend.h"

#include "engine/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// Limits how many effects sound at once; one that finds no free channel is logged and dropped.
constexpr int kChannels = 32;

// The mixer reads a negative volume as "leave it as it is", which on a fresh channel is full strength: a
// gain out of range (or not a number) must never get past this.
int mixerVolume(float volume)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(volume > 0.0f)) {
        return 0;
    }
    // With MIX_MAX_VOLUME at 128, a gain of 0.5 gives 64, and anything above 1 gives 128.
    return static_cast<int>(std::lround(std::min(static_cast<double>(volume), 1.0) * MIX_MAX_VOLUME));
}

// Full strength on the side the pan points to, less on the other.
void setPan(int channel, float pan)
{
    // A pan of 0.25 gives 191 on the left and 255 on the right; a NaN passes the clamp but leaves
    // both sides at 255.
    const float clamped = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
    const auto left = static_cast<Uint8>(std::lround(255.0 * (clamped > 0.0f ? 1.0 - clamped : 1.0)));
    const auto right = static_cast<Uint8>(std::lround(255.0 * (clamped < 0.0f ? 1.0 + clamped : 1.0)));
    Mix_SetPanning(channel, left, right);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("SdlAudioBackend: no sound: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    // Made before the device is opened, so on failure the destructor undoes the two
    // initializations above; mixerOpen_ is still false then and skips the mixer's part.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log("SdlAudioBackend: no sound device: %s", Mix_GetError());
        return nullptr;
    }
    backend->mixerOpen_ = true;
    Mix_AllocateChannels(kChannels);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend()
{
    if (mixerOpen_) {
        // Playback stops before the chunks and music it reads from are freed, and both are freed
        // before the mixer closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (const auto& [path, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        if (music_ != nullptr) {
            Mix_FreeMusic(music_);
        }
        Mix_CloseAudio();
    }
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& fullPath)
{
    const auto found = chunks_.find(fullPath);
    if (found != chunks_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    // A failed load is not cached, so the next request for the path tries the file again.
    if (chunk == nullptr) {
        engine::log("SdlAudioBackend: %s cannot be decoded: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(fullPath, chunk);
    return chunk;
}

void SdlAudioBackend::preloadEffect(const std::string& fullPath)
{
    chunkFor(fullPath);
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& fullPath, bool loop, float /*pitch*/, float pan,
                                 float gain, float effectsVolume)
{
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (chunk == nullptr) {
        return;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        engine::log("SdlAudioBackend: no free channel for %s", fullPath.c_str());
        return;
    }
    // The channel is known only once playback has started, so volume and pan are set after it.
    Mix_Volume(channel, mixerVolume(gain * effectsVolume));
    setPan(channel, pan);
    // Keeps the gain without the effects volume, so setEffectsVolume() can scale from the
    // original: a gain of 0.5 at volume 0.5 gives 32 of 128.
    channels_[channel] = Playing{id, gain};
}

void SdlAudioBackend::stopEffect(unsigned id)
{
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlAudioBackend::setEffectsVolume(float volume)
{
    for (const auto& [channel, playing] : channels_) {
        Mix_Volume(channel, mixerVolume(playing.gain * volume));
    }
}

void SdlAudioBackend::playMusic(const std::string& fullPath, bool loop, float musicVolume)
{
    // The same path reuses the loaded music and only starts it again. Other music is halted and
    // freed before the new file is loaded, and a failed load leaves nothing held.
    if (music_ == nullptr || musicPath_ != fullPath) {
        Mix_HaltMusic();
        if (music_ != nullptr) {
            Mix_FreeMusic(music_);
        }
        musicPath_ = fullPath;
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (music_ == nullptr) {
            musicPath_.clear();
            engine::log("SdlAudioBackend: %s cannot be decoded: %s", fullPath.c_str(), Mix_GetError());
            return;
        }
    }
    Mix_VolumeMusic(mixerVolume(musicVolume));
    // Mix_PlayMusic counts plays where Mix_PlayChannel counts repeats, so playing once is 1 here
    // and 0 there.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudioBackend::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    // Without releaseData the music stays loaded, and playMusic() can start the same path without
    // reading the file again.
    if (releaseData && music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SdlAudioBackend::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixerVolume(volume));
}

int SdlAudioBackend::channelOf(unsigned id) const
{
    for (const auto& [channel, playing] : channels_) {
        // A finished effect keeps its entry, so the id alone does not prove that it still sounds.
        if (playing.id == id && Mix_Playing(channel) != 0) {
            return channel;
        }
    }
    return -1;
}

int SdlAudioBackend::channelVolume(int channel) const
{
    // A volume of -1 asks for the current value and changes nothing.
    return Mix_Volume(channel, -1);
}

int SdlAudioBackend::musicVolume() const
{
    return Mix_VolumeMusic(-1);
}

bool SdlAudioBackend::isMusicPlaying() const
{
    return Mix_PlayingMusic() != 0;
}

}  // namespace desktop
