// CCTipsLevel: the badge on a machine card that is not open: the level at which it opens, alternating with a
// padlock, or the coming-soon sign of a card without a machine.
#pragma once

#include "engine/sprite.h"

class CCTipsLevel : public engine::Sprite {
public:
    // The level at which the card opens, or kComingSoon.
    static constexpr int kComingSoon = -1;

    static CCTipsLevel* create(int level);

    explicit CCTipsLevel(int opensAt) : level(opensAt) {}
    bool init() override;

    int getLevel() const { return level; }

private:
    int level = 0;
};
