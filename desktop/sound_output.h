// The runner's sound output: the SDL mixer when there is a sound device, otherwise silence that keeps nothing.
#pragma once

#include "engine/audio_backend.h"

#include <memory>

namespace desktop {

// Headless runs are always silent. A window without a sound device is silent too (SdlAudioBackend logs why).
// Never null, and never the test recorder, which would keep every call of a long session.
std::unique_ptr<engine::AudioBackend> makeSoundOutput(bool headless);

}  // namespace desktop
