/*
 * Keeps the one registered application and passes launch, background and foreground events to its
 * callbacks. Launching seeds the random generator and sets the GL context attributes before
 * applicationDidFinishLaunching runs.
 */
#include "engine/application.h"

#include "engine/game_random.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace engine {

namespace {

Application*& registeredInstance()
{
    static Application* instance = nullptr;
    return instance;
}

bool& generatorSeeded()
{
    static bool seeded = false;
    return seeded;
}

}  // namespace

Application::Application()
{
    if (registeredInstance() != nullptr) {
        log("Application: a second application instance; the first one stays registered");
        return;
    }
    registeredInstance() = this;
}

Application::~Application()
{
    // A second instance was never registered, so destroying it must not clear the pointer to the
    // first.
    if (registeredInstance() == this) {
        registeredInstance() = nullptr;
    }
}

Application* Application::getInstance()
{
    return registeredInstance();
}

void Application::initGLContextAttrs()
{
    GLView::setGLContextAttrs(GLContextAttrs{});
}

bool Application::launch()
{
    // The flag belongs to the process, not the object, so launching again doesn't restart the
    // random sequence.
    if (!generatorSeeded()) {
        generatorSeeded() = true;
        seedGameRandom();
    }
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground()
{
    // The app may be killed in the background without another word: the saved state goes to disk first.
    SettingsStore::getInstance()->flush();
    applicationDidEnterBackground();
}

void Application::enterForeground()
{
    applicationWillEnterForeground();
}

}  // namespace engine
