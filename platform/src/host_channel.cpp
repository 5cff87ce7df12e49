/*
 * Sends text messages to the host. With a JavaVM, a message becomes a call of a static Java method
 * on the calling thread; without one it goes to the installed sink. No Java exception raised on
 * the way is left pending, and a message that cannot be delivered is dropped.
 */
#include "platform/host_channel.h"

#include "platform/jni_glue.h"

#include "engine/log.h"

#include <mutex>

namespace platform {

namespace {

// A local static is built on first use, so the channel also works during static initialisation.
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

HostMessageSink& currentSink()
{
    static HostMessageSink sink;
    return sink;
}

void deliverToSink(const std::string& text)
{
    // The sink runs with the mutex held, so once setHostMessageSink() returns, the replaced sink
    // is no longer running. A sink must not install another one or send a message itself, since
    // the mutex is not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(text);
    }
}

// Deletes a local reference when the call is over, so that a thread that never returns to Java
// (the main loop) does not fill its local reference table.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef()
    {
        if (object_ != nullptr) {
            env_->DeleteLocalRef(object_);
        }
    }
    jobject get() const { return object_; }

private:
    JNIEnv* env_;
    jobject object_;
};

}  // namespace

HostMessageSink setHostMessageSink(HostMessageSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    HostMessageSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void callHostStaticMethod(const char* className, const char* methodName, const std::string& text)
{
    if (getJavaVM() == nullptr) {
        deliverToSink(text);
        return;
    }
    JNIEnv* env = currentThreadEnv();
    if (env == nullptr) {
        engine::log("host channel: this thread cannot reach the Java runtime, message dropped");
        return;
    }
    LocalRef hostClass(env, env->FindClass(className));
    if (hostClass.get() == nullptr) {
        // A failed lookup leaves a Java exception pending, which must be cleared before further
        // JNI calls.
        env->ExceptionClear();
        return;
    }
    const jmethodID method =
        env->GetStaticMethodID(static_cast<jclass>(hostClass.get()), methodName, "(Ljava/lang/String;)V");
    if (method == nullptr) {
        env->ExceptionClear();
        return;
    }
    LocalRef javaText(env, newJavaString(env, text));
    if (javaText.get() == nullptr) {
        env->ExceptionClear();
        engine::log("host channel: no Java string could be made, message dropped");
        return;
    }
    env->CallStaticVoidMethod(static_cast<jclass>(hostClass.get()), method, javaText.get());
    // Left pending, the exception would surface in the caller's next JNI use.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("host channel: the host method %s threw", methodName);
    }
}

}  // namespace platform
