// LevelupDialogEx: the announcement of a new player level in a machine scene. It pays level x 500 chips at
// once, shows the level on a banner with a burst of coins, asks the host for an advertisement when the
// banner is gone and then removes itself, 3.8 s after it was added. Nothing of the scene takes touches
// meanwhile.
#pragma once

#include "engine/layer.h"

class LevelupDialogEx : public engine::Layer {
public:
    static LevelupDialogEx* create();
    // The reward of the level now reached, level x 500 chips, with its score report; the dialog pays it
    // when it is made, a machine scene gone before showing it pays it itself.
    static void payReward();

    bool init() override;

    // The coin burst over the banner.
    void _dropCoins();
    // Asks the host for the advertisement of the "Level Complete" place.
    void _showADs();
};
