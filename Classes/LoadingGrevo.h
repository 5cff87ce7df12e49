// LoadingGrevo: the lobby preloader; it loads the lobby music and pictures, then fades to the lobby.
#pragma once

#include "LobbyLoading.h"

#include "engine/scene.h"

class LoadingGrevo : public LobbyLoading {
public:
    static engine::Scene* scene();
    static LoadingGrevo* create();

    std::vector<std::string> sfx() override;
    std::vector<std::string> gfx() override;
    void onComplete(float) override;
};
