// GameApplication: the application the engine launches, sends to the background and brings back.
#pragma once

#include "engine/application.h"

class GameApplication : private engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    void initGLContextAttrs() override;
    // Prepares the GL view and the design resolution, counts the launch, applies the sound switches and
    // runs the first scene.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
