// LoadingFactory: chooses a loading scene by its type number.
#pragma once

#include "engine/scene.h"

class LoadingFactory {
public:
    // Type 2 is the lobby preloader. Any other type is a programming error: it is reported and makes no scene.
    static engine::Scene* create(int type);
};
