// LobbyGrevo: the lobby shown to the player: the machine cards on a scrolling strip over a parallax
// background, the lobby music, and the card taps that open the machines.
#pragma once

#include "Lobby.h"
#include "utils/comp/CCLayerParaDelegate.h"

#include "engine/scene.h"

class LobbyGrevo : public Lobby, public CCLayerParaDelegate {
public:
    static engine::Scene* scene();
    static LobbyGrevo* create();

    bool init() override;
    // Opens the tapped card's machine through its loading scene.
    void menuSlots(engine::Ref* sender) override;
    void addBgs(engine::ParallaxNode* node, float bgFactor) override;
    // The ten cards: open ones carry a button, the others the level they open at, the last two a
    // coming-soon sign.
    void addSels(engine::Layer* layer) override;
};
