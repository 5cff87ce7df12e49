// The native entries of the host's engine glue, the Java class com.vornhalt.engine.EngineGlue: each hands its
// step to the process's one EngineGlue. The host calls them on the thread it renders on, except the first,
// which it asks before any surface exists.
#include "platform/engine_glue.h"

#include "engine/gl_view.h"
#include "engine/log.h"

#include <jni.h>

#include <exception>
#include <iterator>
#include <vector>

namespace {

platform::EngineGlue& glue()
{
    // Lives for the process: the runtime may still call in while static objects are destroyed.
    static platform::EngineGlue* const instance = new platform::EngineGlue();
    return *instance;
}

// Nothing may unwind into the Java runtime.
template <class Result, class Step>
Result shielded(const char* entry, Result onFailure, Step&& step)
{
    try {
        return step();
    } catch (const std::exception& error) {
        engine::log("EngineGlue: %s failed: %s", entry, error.what());
    } catch (...) {
        engine::log("EngineGlue: %s failed", entry);
    }
    return onFailure;
}

template <class Step>
void shielded(const char* entry, Step&& step)
{
    shielded(entry, true, [&step] {
        step();
        return true;
    });
}

struct Pointer {
    jint id = 0;
    jfloat x = 0.0f;
    jfloat y = 0.0f;
};

// The pointers of a multi-touch step, from three lists of the same length; empty, with a log line, when
// the lists do not fit together.
std::vector<Pointer> readPointers(JNIEnv* env, const char* step, jintArray ids, jfloatArray xs, jfloatArray ys)
{
    if (ids == nullptr || xs == nullptr || ys == nullptr) {
        engine::log("EngineGlue: %s without its ids or points, ignored", step);
        return {};
    }
    const jsize count = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        engine::log("EngineGlue: %s with %d ids but %d x and %d y, ignored", step, static_cast<int>(count),
                    static_cast<int>(env->GetArrayLength(xs)), static_cast<int>(env->GetArrayLength(ys)));
        return {};
    }
    std::vector<jint> idValues(static_cast<std::size_t>(count));
    std::vector<jfloat> xValues(idValues.size());
    std::vector<jfloat> yValues(idValues.size());
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<Pointer> pointers;
    for (std::size_t i = 0; i < idValues.size(); ++i) {
        pointers.push_back({idValues[i], xValues[i], yValues[i]});
    }
    return pointers;
}

}  // namespace

extern "C" {

// Starts the game first, once.
JNIEXPORT jintArray JNICALL Java_com_vornhalt_engine_EngineGlue_nativeGetGLContextAttrs(JNIEnv* env, jclass)
{
    return shielded("nativeGetGLContextAttrs", static_cast<jintArray>(nullptr), [env]() -> jintArray {
        glue().start();
        const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
        const jint values[] = {attributes.redBits,   attributes.greenBits, attributes.blueBits,
                               attributes.alphaBits, attributes.depthBits, attributes.stencilBits};
        const auto count = static_cast<jsize>(std::size(values));
        jintArray result = env->NewIntArray(count);
        if (result != nullptr) {
            env->SetIntArrayRegion(result, 0, count, values);
        }
        return result;
    });
}

JNIEXPORT jboolean JNICALL Java_com_vornhalt_engine_EngineGlue_nativeSurfaceCreated(JNIEnv*, jclass, jint width,
                                                                                    jint height)
{
    return shielded("nativeSurfaceCreated", JNI_FALSE,
                    [=] { return glue().surfaceCreated(width, height) ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                               jint height)
{
    shielded("nativeSurfaceChanged", [=] { glue().surfaceChanged(width, height); });
}

// False once the game has ended: the host closes the app.
JNIEXPORT jboolean JNICALL Java_com_vornhalt_engine_EngineGlue_nativeDrawFrame(JNIEnv*, jclass,
                                                                              jdouble secondsSinceLastFrame)
{
    return shielded("nativeDrawFrame", JNI_FALSE,
                    [=] { return glue().frame(secondsSinceLastFrame) ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativePause(JNIEnv*, jclass)
{
    shielded("nativePause", [] { glue().pause(); });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeResume(JNIEnv*, jclass)
{
    shielded("nativeResume", [] { glue().resume(); });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y)
{
    shielded("nativeTouchBegan", [=] { glue().touchBegan(id, x, y); });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeTouchesMoved(JNIEnv* env, jclass, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys)
{
    shielded("nativeTouchesMoved", [=] {
        // Checked before the lists are read: a thread that may not run the step may not have a usable env.
        if (glue().admits("touches moved")) {
            for (const Pointer& pointer : readPointers(env, "touches moved", ids, xs, ys)) {
                glue().touchMoved(pointer.id, pointer.x, pointer.y);
            }
        }
    });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y)
{
    shielded("nativeTouchEnded", [=] { glue().touchEnded(id, x, y); });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeTouchesCancelled(JNIEnv* env, jclass,
                                                                                 jintArray ids, jfloatArray xs,
                                                                                 jfloatArray ys)
{
    shielded("nativeTouchesCancelled", [=] {
        if (glue().admits("touches cancelled")) {
            for (const Pointer& pointer : readPointers(env, "touches cancelled", ids, xs, ys)) {
                glue().touchCancelled(pointer.id, pointer.x, pointer.y);
            }
        }
    });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeBackKey(JNIEnv*, jclass)
{
    shielded("nativeBackKey", [] { glue().backKey(); });
}

JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeEnd(JNIEnv*, jclass)
{
    shielded("nativeEnd", [] { glue().end(); });
}

}  // extern "C"
