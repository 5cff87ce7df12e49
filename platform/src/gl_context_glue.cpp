// The glue the host asks for the GL context attributes: it starts the game first, once.
#include "platform/jni_glue.h"
#include "platform/native_start.h"

#include "engine/application.h"
#include "engine/gl_view.h"
#include "engine/log.h"

#include <exception>

extern "C" JNIEXPORT jintArray JNICALL Java_com_vornhalt_engine_EngineGlue_nativeGetGLContextAttrs(JNIEnv* env,
                                                                                                 jclass host)
{
    // No C++ exception may cross into Java, so any failure is caught here and becomes a null
    // array.
    try {
        // The host may ask again; the game is started only while no application exists.
        if (engine::Application::getInstance() == nullptr) {
            game_native_start(env, host);
        }
        // Looked up again because the start has just created it. Its initGLContextAttrs() must run
        // before the attributes are read, so that its choices are in them.
        if (engine::Application* application = engine::Application::getInstance()) {
            application->initGLContextAttrs();
        }
        const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
        // The host receives bare numbers, so this order is part of the agreement with it.
        const jint values[] = {attributes.redBits,   attributes.greenBits, attributes.blueBits,
                               attributes.alphaBits, attributes.depthBits, attributes.stencilBits};
        const jsize count = static_cast<jsize>(sizeof(values) / sizeof(values[0]));
        jintArray result = env->NewIntArray(count);
        // Null means that the array could not be allocated; a Java exception is then pending and
        // null is returned.
        if (result != nullptr) {
            env->SetIntArrayRegion(result, 0, count, values);
        }
        return result;
    } catch (...) {
        engine::log("GL context attributes: the game failed to start");
        return nullptr;
    }
}
