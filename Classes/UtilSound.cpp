// Util's sound wrappers: the game names its sounds without extension.
#include "Util.h"

#include "engine/audio_engine.h"

#include <string>

namespace {

const char* const kSoundExtension = ".mp3";

std::string soundFile(const char* name)
{
    // A null name counts as empty, because building a std::string from a null pointer is
    // undefined. The name "click" gives "click.mp3".
    return std::string(name != nullptr ? name : "") + kSoundExtension;
}

}  // namespace

void Util::playBackMusic(const char* name, bool loop)
{
    engine::AudioEngine::getInstance()->playBackgroundMusic(soundFile(name), loop);
}

void Util::stopBackMusic()
{
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}

void Util::preloadEffect(const char* name)
{
    // Built by the same helper as in playEffect, so a name preloaded here and played later gives
    // the same file string.
    engine::AudioEngine::getInstance()->preloadEffect(soundFile(name));
}

unsigned Util::playEffect(const char* name, bool loop)
{
    return engine::AudioEngine::getInstance()->playEffect(soundFile(name), loop, 1.0f, 0.0f, 1.0f);
}
