// The application base: the one instance the platform glue drives through its launch and life-cycle hooks.
#pragma once

namespace engine {

class Application {
public:
    // Registers this as the one instance (private derivation works); a second instance is a logged error.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Hooks.
    // Asked before any surface exists; sets the attributes through GLView::setGLContextAttrs.
    virtual void initGLContextAttrs();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Driven by the platform glue or the desktop runner.
    // Seeds the game's random generator once per process (GAME_SEED fixes the seed), asks for the context
    // attributes, then runs the launch hook.
    bool launch();
    // Flushes the settings store, then runs the background hook.
    void enterBackground();
    void enterForeground();
};

}  // namespace engine
