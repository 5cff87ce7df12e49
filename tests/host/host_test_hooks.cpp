// Test-only native hooks with which the JVM host test prepares a headless engine and runs its frame loop.
#include "engine/application.h"
#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"
#include "platform/jni_glue.h"

#include <jni.h>

#include <string>
#include <thread>

extern "C" {

JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_prepare(JNIEnv* env, jclass, jstring folder,
                                                                         jint frameWidth, jint frameHeight)
{
    const std::string root = platform::toUtf8(env, folder);
    engine::headless::reset();
    engine::FileUtils::getInstance()->setWritablePath(root + "/writable");
    engine::SettingsStore::getInstance()->open(root + "/settings");
    engine::headless::setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
}

JNIEXPORT jboolean JNICALL Java_com_vornhalt_hosttest_HostTestHooks_launch(JNIEnv*, jclass)
{
    engine::Application* application = engine::Application::getInstance();
    return application != nullptr && application->launch() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_stepFrames(JNIEnv*, jclass, jint frames)
{
    engine::headless::step(frames);
}

JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_enterBackground(JNIEnv*, jclass)
{
    engine::Application::getInstance()->enterBackground();
}

// Comes back from the background on a thread the runtime has never seen, so that the message to the host
// goes out through a thread the glue has to attach.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_enterForegroundOnNativeThread(JNIEnv*, jclass)
{
    std::thread native([] { engine::Application::getInstance()->enterForeground(); });
    native.join();
}

JNIEXPORT jstring JNICALL Java_com_vornhalt_hosttest_HostTestHooks_storedString(JNIEnv* env, jclass, jstring key)
{
    const std::string value =
        engine::SettingsStore::getInstance()->getStringForKey(platform::toUtf8(env, key), "<absent>");
    return platform::newJavaString(env, value);
}

JNIEXPORT jint JNICALL Java_com_vornhalt_hosttest_HostTestHooks_storedInteger(JNIEnv* env, jclass, jstring key,
                                                                               jint defaultValue)
{
    return engine::SettingsStore::getInstance()->getIntegerForKey(platform::toUtf8(env, key), defaultValue);
}

}  // extern "C"
