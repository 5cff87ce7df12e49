// The native entry through which the host delivers its messages, on any of its threads.
#include "bridge/NDKHelper.h"

#include "engine/log.h"
#include "platform/jni_glue.h"

#include <exception>

extern "C" JNIEXPORT void JNICALL Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env,
                                                                                               jobject /*host*/,
                                                                                               jstring json)
{
    // Nothing may unwind into the Java runtime.
    try {
        NDKHelper::receiveFromHost(platform::toUtf8(env, json));
    } catch (const std::exception& error) {
        engine::log("host message dropped: %s", error.what());
    } catch (...) {
        engine::log("host message dropped");
    }
}
