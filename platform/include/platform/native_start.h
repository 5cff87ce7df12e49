// The game's native start hook, which creates the application; the library the host loads defines it.
#pragma once

#include <jni.h>

// Called once, before the GL context attributes are first asked for; it reads none of its arguments.
extern "C" void game_native_start(JNIEnv* env, jobject host);
