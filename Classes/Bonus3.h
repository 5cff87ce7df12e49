// Bonus3: the ladder bonus game. Twelve rungs worth 1 to 12 times the total bet and a number from 1 to 9:
// the player guesses whether the next number is higher or lower and climbs a rung per right guess. How far
// the climb goes is drawn, and its prize credited, when the game is built; the guesses only reveal it. The
// prize is announced at the end and the scene pops itself 3 s later.
#pragma once

#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCClimber.h"

#include "engine/layer.h"
#include "engine/menu_item_sprite.h"
#include "engine/scene.h"

#include <cstdint>
#include <vector>

class Bonus3 : public engine::Layer {
public:
    static constexpr int kRungCount = 12;
    static constexpr int kGuessHigher = 0;
    static constexpr int kGuessLower = 1;

    static engine::Scene* scene(int betIndex);
    static Bonus3* create(int betIndex);

    // The ladder, the buttons and the start number; the climb is drawn and its prize credited here.
    bool init() override;

    void menuHigher(engine::Ref* sender);
    void menuLower(engine::Ref* sender);
    // Every frame of the 3 s after a guess: a random digit in the number's place.
    void _risking(float dt);
    // The end of those 3 s: the guess is shown right or wrong by the next number.
    void _stopRisk(float dt);
    // The prize is announced; the scene pops 3 s later.
    void _go2Game();
    void _end(float dt);

    int getBetIndex() const { return betIndex; }
    int getCurrent() const { return current; }
    int getSteps() const { return steps; }
    int getNumber() const { return number; }
    int getGuess() const { return guess; }
    int64_t getTotal() const { return total; }
    const std::vector<CCClimber*>& getRungs() const { return rungs; }

private:
    // One guess; ignored while a guess is being revealed and after the result.
    void _beginGuess(int newGuess);
    void _drawSteps();
    // A number beyond the shown one, above it (higher) or below it; the caller makes sure one exists.
    int _drawBeyond(int direction) const;
    void _showNumber();

    int betIndex = 0;
    int current = 0;
    int steps = 0;
    int number = 4;
    int guess = kGuessHigher;
    int64_t total = 0;
    bool revealing = false;
    bool settled = false;
    bool popped = false;
    // Children of the layer and its menu, kept by the scene graph.
    std::vector<CCClimber*> rungs;
    engine::MenuItemSprite* lowerItem = nullptr;
    engine::MenuItemSprite* higherItem = nullptr;
    CCBMFontEx* numberLabel = nullptr;
};
