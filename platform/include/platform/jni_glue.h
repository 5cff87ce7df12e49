// The JNI glue: the JavaVM handed over at library load, and the JNI environment of any thread.
#pragma once

#include <jni.h>

#include <string>

namespace platform {

void setJavaVM(JavaVM* vm);
// Null until the host's runtime has loaded the library (always null on the desktop and in unit tests).
JavaVM* getJavaVM();

// The calling thread's JNI environment; a thread that is not attached is attached here and detached
// again when it ends. Null without a JavaVM or when attaching fails.
JNIEnv* currentThreadEnv();

// The text of a Java string as UTF-8; empty for null.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local Java string of UTF-8 text (bytes that are not UTF-8 become U+FFFD); null when out of memory.
jstring newJavaString(JNIEnv* env, const std::string& text);

}  // namespace platform
