# Compiles the Java side of the host test with javac and runs it in a JVM against the built libgame.so.
# Expects JAVAC, JAVA, SOURCE_DIR, WORK_DIR, LIBGAME, HOOKS, RESOURCES and, for sanitizer builds, PRELOAD.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/classes")
file(GLOB_RECURSE java_sources "${SOURCE_DIR}/java/*.java")
execute_process(COMMAND "${JAVAC}" -Xlint:all -Werror -d "${WORK_DIR}/classes" ${java_sources}
  RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "javac failed")
endif()

set(environment)
if(PRELOAD)
  # The sanitizer runtime must come first; the JVM uses SIGSEGV itself and keeps memory until it exits.
  set(environment "LD_PRELOAD=${PRELOAD}" "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ${environment}
    "${JAVA}" -Xcheck:jni -cp "${WORK_DIR}/classes" HostBridgeTest "${LIBGAME}" "${HOOKS}" "${WORK_DIR}" "${RESOURCES}"
  RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the host test failed (${ran})")
endif()
# -Xcheck:jni reports misuse of JNI (pending exceptions, leaked local references) as warnings.
if("${out}${err}" MATCHES "WARNING in native method|FATAL ERROR|WARNING: JNI")
  message(FATAL_ERROR "the JVM reported a JNI problem")
endif()
