// The game's native start hook, called by the engine glue, for the host and for the desktop runner: it
// creates the application once.
#include "GameApplication.h"

#include "platform/android_log.h"
#include "platform/native_start.h"

extern "C" void game_native_start(JNIEnv* /*env*/, jobject /*host*/)
{
    platform::androidLogPrint(platform::ANDROID_LOG_DEBUG, "main", "game_native_start");
    // Lives for the process; the engine reaches it through its application base.
    new GameApplication();
}
