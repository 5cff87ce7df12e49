#include "sound_output.h"

#include "sdl_audio_backend.h"

namespace desktop {

namespace {

class SilentOutput : public engine::AudioBackend {
public:
    void preloadEffect(const std::string&) override {}
    void playEffect(unsigned, const std::string&, bool, float, float, float, float) override {}
    void stopEffect(unsigned) override {}
    void setEffectsVolume(float) override {}
    void playMusic(const std::string&, bool, float) override {}
    void stopMusic(bool) override {}
    void setMusicVolume(float) override {}
};

}  // namespace

std::unique_ptr<engine::AudioBackend> makeSoundOutput(bool headless)
{
    if (!headless) {
        if (std::unique_ptr<SdlAudioBackend> mixer = SdlAudioBackend::create()) {
            return mixer;
        }
    }
    return std::make_unique<SilentOutput>();
}

}  // namespace desktop
