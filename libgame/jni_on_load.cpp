// The library's load hook, which the runtime calls once as it loads libgame.so: keeps the JavaVM for every
// later call into the host.
#include "platform/jni_glue.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    platform::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
