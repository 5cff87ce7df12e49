// Test-only native hooks of the JVM host test: the GL context that a real host's surface would bring (a
// surfaceless EGL context drawing into a framebuffer), the scratch folders, a captured log, and probes that
// watch the engine inside libgame.so. Hooks that touch the engine run on the test's render thread.
#include "render_gl/offscreen_surface.h"

#include "engine/application.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/file_utils.h"
#include "engine/gl_view.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/settings_store.h"
#include "engine/touch.h"
#include "engine/transition.h"
#include "platform/jni_glue.h"

#include <jni.h>

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

// The engine glue's entries, called here from a thread the Java runtime has never seen.
extern "C" {
JNIEXPORT jboolean JNICALL Java_com_vornhalt_engine_EngineGlue_nativeDrawFrame(JNIEnv*, jclass, jdouble);
JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeTouchBegan(JNIEnv*, jclass, jint, jfloat, jfloat);
JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeTouchesMoved(JNIEnv*, jclass, jintArray,
                                                                             jfloatArray, jfloatArray);
JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativeBackKey(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_vornhalt_engine_EngineGlue_nativePause(JNIEnv*, jclass);
}

namespace {

constexpr float kProbeSide = 60.0f;

std::unique_ptr<render_gl::OffscreenSurface>& surface()
{
    static auto* held = new std::unique_ptr<render_gl::OffscreenSurface>();
    return *held;
}

struct CapturedLog {
    std::mutex mutex;
    std::vector<std::string> lines;
};

CapturedLog& capturedLog()
{
    static auto* captured = new CapturedLog();
    return *captured;
}

// Written and read on the render thread only.
std::vector<std::string>& inputSeen()
{
    static auto* seen = new std::vector<std::string>();
    return *seen;
}

int probeActivations = 0;

// Written and read on the render thread only.
std::vector<float>& frameTimes()
{
    static auto* times = new std::vector<float>();
    return *times;
}

engine::GLView& view()
{
    return *engine::Director::getInstance()->getOpenGLView();
}

void noteTouch(const char* phase, const engine::Touch* touch)
{
    const engine::Vec2 at = touch->getLocation();
    inputSeen().push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " " +
                          std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)));
}

// The class name of the object, as written in the source.
std::string classOf(const engine::Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string name = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    return name;
}

jobjectArray toJavaStrings(JNIEnv* env, const std::vector<std::string>& texts)
{
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    for (std::size_t i = 0; i < texts.size() && array != nullptr; ++i) {
        jstring text = platform::newJavaString(env, texts[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    return array;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_prepare(JNIEnv* env, jclass, jstring folder,
                                                                         jstring resourceRoot)
{
    engine::setLogSink([](const std::string& line) {
        CapturedLog& log = capturedLog();
        std::lock_guard<std::mutex> lock(log.mutex);
        log.lines.push_back(line);
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    const std::string root = platform::toUtf8(env, folder);
    engine::FileUtils::getInstance()->setResourceRoot(platform::toUtf8(env, resourceRoot));
    engine::FileUtils::getInstance()->setWritablePath(root + "/writable");
    engine::SettingsStore::getInstance()->open(root + "/settings");
}

JNIEXPORT jboolean JNICALL Java_com_vornhalt_hosttest_HostTestHooks_makeGLContextCurrent(JNIEnv*, jclass,
                                                                                          jint width, jint height)
{
    surface() = render_gl::OffscreenSurface::create(width, height);
    return surface() != nullptr ? JNI_TRUE : JNI_FALSE;
}

// The context goes away under the game, as a host's context can.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_loseGLContext(JNIEnv*, jclass)
{
    surface().reset();
}

// The pixel at (x, y), y down, of what the last frame drew, as 0xRRGGBB; -1 without a context.
JNIEXPORT jint JNICALL Java_com_vornhalt_hosttest_HostTestHooks_pixelAt(JNIEnv*, jclass, jint x, jint y)
{
    if (surface() == nullptr || x < 0 || y < 0 || x >= surface()->width() || y >= surface()->height()) {
        return -1;
    }
    const render_gl::RgbImage image = surface()->readPixels();
    const std::uint8_t* pixel = image.at(x, y);
    return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
}

// Where a design point lies on the surface, in pixels with y down.
JNIEXPORT jfloatArray JNICALL Java_com_vornhalt_hosttest_HostTestHooks_designToPixel(JNIEnv* env, jclass,
                                                                                     jfloat x, jfloat y)
{
    const engine::Rect& viewport = view().getViewPortRect();
    const jfloat pixel[] = {viewport.origin.x + x * view().getScaleX(),
                            view().getFrameSize().height - (viewport.origin.y + y * view().getScaleY())};
    jfloatArray result = env->NewFloatArray(2);
    if (result != nullptr) {
        env->SetFloatArrayRegion(result, 0, 2, pixel);
    }
    return result;
}

// A red square button centred on a design point that counts its activations, on a scene of the test's own
// pushed over the game's: the game's scenes move on by themselves and answer the input (the back key ends the
// game), while the covered scene waits, its input and timers paused, until removeProbe uncovers it.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_placeProbe(JNIEnv*, jclass, jfloat x, jfloat y)
{
    engine::MenuItem* item = engine::MenuItem::create([](engine::Ref*) { ++probeActivations; });
    item->setContentSize(engine::Size(kProbeSide, kProbeSide));
    item->setPosition(x, y);
    item->addChild(engine::LayerColor::create({255, 0, 0, 255}, kProbeSide, kProbeSide));
    engine::Scene* probeScene = engine::Scene::create();
    probeScene->addChild(engine::Menu::create(item), 1000);
    engine::Director::getInstance()->pushScene(probeScene);
}

// The game's scene under the probe runs again from the next frame on.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_removeProbe(JNIEnv*, jclass)
{
    engine::Director::getInstance()->popScene();
}

// What the running scene shows: the class of the layer that a scene of the game's standard shape holds (a scene
// holding a colour layer that holds it), else the class of the scene; "transition" while one scene turns into
// the next, "" before the first scene.
JNIEXPORT jstring JNICALL Java_com_vornhalt_hosttest_HostTestHooks_runningSceneShows(JNIEnv* env, jclass)
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::string shown;
    if (dynamic_cast<const engine::TransitionScene*>(scene) != nullptr) {
        shown = "transition";
    } else if (scene != nullptr) {
        const engine::Node* frame = scene->getChildrenCount() == 1 ? scene->getChildren()[0] : nullptr;
        shown = frame != nullptr && frame->getChildrenCount() > 0 ? classOf(*frame->getChildren()[0]) : classOf(*scene);
    }
    return platform::newJavaString(env, shown);
}

JNIEXPORT jint JNICALL Java_com_vornhalt_hosttest_HostTestHooks_probeActivations(JNIEnv*, jclass)
{
    return probeActivations;
}

// Notes every touch phase (id and design point) and every released key, before anything else sees them,
// taking nothing away from the game.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_watchInput(JNIEnv*, jclass)
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
        noteTouch("began", touch);
        return true;
    };
    touches->onTouchMoved = [](engine::Touch* touch, engine::Event*) { noteTouch("moved", touch); };
    touches->onTouchEnded = [](engine::Touch* touch, engine::Event*) { noteTouch("ended", touch); };
    touches->onTouchCancelled = [](engine::Touch* touch, engine::Event*) { noteTouch("cancelled", touch); };
    dispatcher->addEventListenerWithFixedPriority(touches, -1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        inputSeen().push_back(key == engine::KeyCode::BACK ? "key back"
                                                           : "key " + std::to_string(static_cast<int>(key)));
    };
    dispatcher->addEventListenerWithFixedPriority(keys, -1);
}

// Notes the time every frame gives the game's updates.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_watchFrameTimes(JNIEnv*, jclass)
{
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(&frameTimes(), 0, false,
                                                                    [](float dt) { frameTimes().push_back(dt); });
}

JNIEXPORT jfloatArray JNICALL Java_com_vornhalt_hosttest_HostTestHooks_takeFrameTimes(JNIEnv* env, jclass)
{
    std::vector<float> times;
    times.swap(frameTimes());
    jfloatArray result = env->NewFloatArray(static_cast<jsize>(times.size()));
    if (result != nullptr) {
        env->SetFloatArrayRegion(result, 0, static_cast<jsize>(times.size()), times.data());
    }
    return result;
}

// What the watchers noted since the last call.
JNIEXPORT jobjectArray JNICALL Java_com_vornhalt_hosttest_HostTestHooks_takeInputSeen(JNIEnv* env, jclass)
{
    std::vector<std::string> seen;
    seen.swap(inputSeen());
    return toJavaStrings(env, seen);
}

// The log lines that hold the text, and forgets every line noted so far.
JNIEXPORT jobjectArray JNICALL Java_com_vornhalt_hosttest_HostTestHooks_takeLogLinesWith(JNIEnv* env, jclass,
                                                                                         jstring part)
{
    const std::string wanted = platform::toUtf8(env, part);
    std::vector<std::string> lines;
    {
        CapturedLog& log = capturedLog();
        std::lock_guard<std::mutex> lock(log.mutex);
        lines.swap(log.lines);
    }
    std::vector<std::string> matching;
    for (const std::string& line : lines) {
        if (line.find(wanted) != std::string::npos) {
            matching.push_back(line);
        }
    }
    return toJavaStrings(env, matching);
}

JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_storeWithoutFlush(JNIEnv* env, jclass, jstring key,
                                                                                  jstring value)
{
    engine::SettingsStore::getInstance()->setStringForKey(platform::toUtf8(env, key), platform::toUtf8(env, value));
}

// Whether the store's file on disk holds the text value under the key.
JNIEXPORT jboolean JNICALL Java_com_vornhalt_hosttest_HostTestHooks_savedFileHolds(JNIEnv* env, jclass, jstring key,
                                                                                   jstring value)
{
    std::ifstream file(engine::SettingsStore::getInstance()->getFilePath(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string line = "\ns " + platform::toUtf8(env, key) + " " + platform::toUtf8(env, value) + "\n";
    return content.str().find(line) != std::string::npos ? JNI_TRUE : JNI_FALSE;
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

// Comes back from the background on a thread the runtime has never seen, so that the message to the host
// goes out through a thread the glue has to attach.
JNIEXPORT void JNICALL Java_com_vornhalt_hosttest_HostTestHooks_enterForegroundOnNativeThread(JNIEnv*, jclass)
{
    std::thread native([] { engine::Application::getInstance()->enterForeground(); });
    native.join();
}

// Calls engine glue entries from a thread that the Java runtime has never seen (it has no env to give them).
// False when the thread turned out to be attached after all.
JNIEXPORT jboolean JNICALL Java_com_vornhalt_hosttest_HostTestHooks_callGlueFromUnattachedThread(JNIEnv*, jclass)
{
    bool unattached = false;
    std::thread native([&unattached] {
        void* env = nullptr;
        unattached = platform::getJavaVM()->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED;
        Java_com_vornhalt_engine_EngineGlue_nativeDrawFrame(nullptr, nullptr, 1.0 / 60.0);
        Java_com_vornhalt_engine_EngineGlue_nativeTouchBegan(nullptr, nullptr, 0, 10.0f, 10.0f);
        Java_com_vornhalt_engine_EngineGlue_nativeTouchesMoved(nullptr, nullptr, nullptr, nullptr, nullptr);
        Java_com_vornhalt_engine_EngineGlue_nativeBackKey(nullptr, nullptr);
        Java_com_vornhalt_engine_EngineGlue_nativePause(nullptr, nullptr);
    });
    native.join();
    return unattached ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
