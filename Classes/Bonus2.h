// Bonus2: the pick-a-bag bonus game. Of fifteen bags the player picks three, each hiding a coin worth a
// random multiple of the total bet; the sum is credited and announced after the third, and the scene pops
// itself 3 s later.
#pragma once

#include "utils/comp/CCBMFontEx.h"

#include "engine/layer.h"
#include "engine/scene.h"

#include <cstdint>

class Bonus2 : public engine::Layer {
public:
    static constexpr int kPicks = 3;

    static engine::Scene* scene(int betIndex);
    static Bonus2* create(int betIndex);

    bool init() override;

    // One pick of the bag whose hit area is sender; a bag is picked once, and no more than three are.
    void menuTap(engine::Ref* sender);
    // The sum of the picks is credited and announced; the scene pops 3 s later.
    void _go2Game();
    void _end(float dt);

    int getBetIndex() const { return betIndex; }
    int64_t getTotal() const { return total; }
    int getPicksLeft() const { return picksLeft; }

private:
    // A prize of the bet: b at 90 %, b x 2 at 6 %, b x 3 to b x 6 at 1 % each.
    int64_t _drawPrize() const;

    int betIndex = 0;
    int64_t total = 0;
    int picksLeft = kPicks;
    bool settled = false;
    bool popped = false;
    // A child of the layer, kept by the scene graph.
    CCBMFontEx* totalLabel = nullptr;
};
