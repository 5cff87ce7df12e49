// The library's load hook, which the runtime calls once as it loads libgame.so: keeps the JavaVM for every
// later call into the host, and silences the audio before any entry can play a sound.
#include "platform/jni_glue.h"

#include "engine/audio_backend.h"
#include "engine/audio_engine.h"

#include <memory>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    platform::setJavaVM(vm);
    // The host plays no sound through this library; the engine's default back end would keep every call.
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    return JNI_VERSION_1_6;
}
