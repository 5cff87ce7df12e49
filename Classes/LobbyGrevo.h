// LobbyGrevo: the lobby scene, where the status bar's home button leads. Until the lobby is built it leads
// to the scene of machine 1.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class LobbyGrevo : public engine::Layer {
public:
    static engine::Scene* scene();
};
