# Checks with nm what libgame.so exports: the native entries a host calls, and nothing of the test hooks (the
# headless frame loop and its input injection live in the engine_testing library, the JVM test's hooks in
# their own library). Expects NM and LIBGAME.
execute_process(COMMAND "${NM}" -D -C --defined-only "${LIBGAME}"
  RESULT_VARIABLE listed OUTPUT_VARIABLE symbols ERROR_VARIABLE error)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "nm failed: ${error}")
endif()

set(entries JNI_OnLoad game_native_start Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler)
foreach(step GetGLContextAttrs SurfaceCreated SurfaceChanged DrawFrame Pause Resume TouchBegan TouchesMoved
             TouchEnded TouchesCancelled BackKey End)
  list(APPEND entries Java_com_vornhalt_engine_EngineGlue_native${step})
endforeach()
set(missing "")
foreach(entry IN LISTS entries)
  if(NOT symbols MATCHES " T ${entry}\n")
    list(APPEND missing ${entry})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "libgame.so does not export: ${missing}")
endif()

string(REGEX MATCHALL "[^\n]*(engine::headless::|Java_com_vornhalt_hosttest_)[^\n]*" hooks "${symbols}")
if(hooks)
  list(JOIN hooks "\n" shown)
  message(FATAL_ERROR "libgame.so carries test hooks:\n${shown}")
endif()
message("libgame.so exports every native entry and no test hook")
