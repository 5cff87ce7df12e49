/*
 * Tries the mixer only when not headless; a headless run and a null from create() share one silent
 * fallback.
 */
#include "sound_output.h"

#include "sdl_audio_backend.h"

namespace desktop {

std::unique_ptr<engine::AudioBackend> makeSoundOutput(bool headless)
{
    if (!headless) {
        if (std::unique_ptr<SdlAudioBackend> mixer = SdlAudioBackend::create()) {
            return mixer;
        }
    }
    return std::make_unique<engine::SilentAudioBackend>();
}

}  // namespace desktop
