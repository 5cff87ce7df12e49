// DoubleGame: the double-up card game pushed after a winning spin. Card by card the player guesses red or
// black: a right guess doubles the amount at play, a wrong one loses it, and the amount can be taken between
// guesses; five right guesses end the game by themselves. The result is paid on top of the spin's win and the
// scene pops itself 3 s later.
#pragma once

#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCCardEx.h"

#include "engine/layer.h"
#include "engine/scene.h"

#include <cstdint>
#include <vector>

class DoubleGame : public engine::Layer {
public:
    static constexpr int kCardCount = 5;
    static constexpr int kGuessRed = CCCardEx::kRed;
    static constexpr int kGuessBlack = CCCardEx::kBlack;

    static engine::Scene* scene(int64_t stake);
    static DoubleGame* create(int64_t stake);

    // The table, the three buttons and the five face-down cards, whose colours are drawn in dealing order.
    bool init() override;
    // A fresh amount at play of 0 for this stake; the labels show it at once.
    void initWinValue(int64_t stake);

    virtual void menuTake(engine::Ref* sender);
    virtual void menuTapRed(engine::Ref* sender);
    virtual void menuTapBlack(engine::Ref* sender);

    // A guess on the next card: settled at once, then the card is shown while every touch is held off.
    void _onTap(int guess);
    void _beginTap();
    void _endTap();
    // The result: the amount at play is credited and announced, and the scene pops 3 s later.
    void _go2Game();
    void _end(float dt);

    int64_t getStake() const { return stake; }
    int64_t getWin() const { return win; }
    int64_t getTurned() const { return turned; }
    const std::vector<CCCardEx*>& getCards() const { return cards; }

private:
    int64_t stake = 0;
    int64_t win = 0;
    int64_t turned = 0;
    // From a guess to the end of its card's reveal.
    bool turning = false;
    // The result is credited; nothing more is played.
    bool settled = false;
    bool popped = false;
    // Children of the layer, kept by the scene graph.
    CCBMFontEx* nextWinLabel = nullptr;
    CCBMFontEx* winLabel = nullptr;
    std::vector<CCCardEx*> cards;
    CCCardEx* currentCard = nullptr;
};
