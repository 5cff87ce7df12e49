// LobbyGrevo: the lobby scene, where the status bar's home button leads. Until the lobby is built it leads
// to the start-up scene, which goes on to the lobby preloader.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class LobbyGrevo : public engine::Layer {
public:
    static engine::Scene* scene();
};
