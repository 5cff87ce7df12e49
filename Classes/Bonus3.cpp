/*
 * Builds a ladder whose outcome is fixed before the first tap and lets the guesses play it out.
 * init draws steps, then sums and credits the rungs they cover. A guess goes through _beginGuess,
 * which starts a flicker of random digits, to _stopRisk, which compares current with steps and
 * picks a next number to fit. While the climb goes on the buttons are handed back; otherwise
 * _go2Game announces the total and _end pops the scene. revealing blocks a second guess during the
 * flicker, and settled blocks guesses after the result.
 */
#include "Bonus3.h"

#include "CongratDialog.h"
#include "DataCenter.h"
#include "SceneShape.h"
#include "Util.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 9;

constexpr float kRungX = 229.0f;
constexpr float kLowestRungY = 85.0f;
constexpr float kRungStepY = 42.5f;

constexpr float kRiskTime = 3.0f;
constexpr float kResultTime = 3.0f;

void placeImage(engine::Node* parent, const char* image, float x, float y)
{
    engine::Sprite* sprite = Util::create(image, false);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
}

}  // namespace

engine::Scene* Bonus3::scene(int betIndex)
{
    return sceneOf<Bonus3>(betIndex);
}

Bonus3* Bonus3::create(int betIndex)
{
    return engine::createWith<Bonus3>([&](Bonus3& game) {
        game.betIndex = betIndex;
        return game.init();
    });
}

bool Bonus3::init()
{
    if (!Layer::init()) {
        return false;
    }
    engine::Sprite* background = Util::create("qv/gfx/img_bonus3_bg.png", false);
    background->setPosition(480.0f, 320.0f);
    background->setScale(Util::scale());
    addChild(background);
    placeImage(this, "qv/gfx/img_bonus3_table.png", 227.5f, 344.5f);
    placeImage(this, "qv/gfx/img_bonus3_diamond.png", 674.0f, 584.5f);

    DataCenter* data = DataCenter::sharedCenter();
    const int64_t bet = data->getBet(betIndex);
    for (int i = 0; i < kRungCount; ++i) {
        // Rung i is worth i + 1 bets, so a bet of 100 gives rungs of 100, 200 and so on up to
        // 1200. The vector keeps them lowest first, and current and steps index into it.
        CCClimber* rung = CCClimber::create(bet * (i + 1));
        rung->setPosition(kRungX, kLowestRungY + kRungStepY * static_cast<float>(i));
        addChild(rung);
        rungs.push_back(rung);
    }
    current = 0;
    rungs.front()->updateStatus(CCClimber::kCurrent);

    lowerItem = Util::cretaeMenuItem(this, "qv/gfx/btn_lower.png", &Bonus3::menuLower, false);
    lowerItem->setPosition(567.0f, 140.0f);
    higherItem = Util::cretaeMenuItem(this, "qv/gfx/btn_higher.png", &Bonus3::menuHigher, false);
    higherItem->setPosition(797.0f, 140.0f);
    engine::Menu* menu = engine::Menu::create(lowerItem, higherItem);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);

    // Starts at 4 or 5, in the middle of the range, so neither first guess can hit an end.
    number = 4 + static_cast<int>(lrand48() % 2);
    numberLabel = CCBMFontEx::create(number, "qv/fnt/fnt7.fnt", false);
    numberLabel->setPosition(677.5f, 423.0f);
    addChild(numberLabel);
    guess = kGuessHigher;

    _drawSteps();
    engine::log(">>max count:%d", steps);
    total = 0;
    // The prize is the sum of the covered rungs, not the value of the highest one: 3 steps give 1
    // + 2 + 3 = 6 bets, 7 steps give 28 and 11 steps give 66.
    for (int i = 0; i < steps; ++i) {
        total += rungs[static_cast<std::size_t>(i)]->getValue();
    }
    data->addChips(total);
    return true;
}

void Bonus3::_drawSteps()
{
    // 1 % get 11 steps, 9 % get 7, 40 % get 3 or 4 and 50 % get 2 or 3. Three steps are the
    // likeliest result, at 20 + 25 = 45 %. The count stays between 2 and 11, so it is always a
    // valid index into the twelve rungs.
    const long tier = lrand48() % 100;
    if (tier == 0) {
        steps = kRungCount - 1;
    } else if (tier < 10) {
        steps = kRungCount - 5;
    } else if (tier < 50) {
        steps = 3 + static_cast<int>(lrand48() % 2);
    } else {
        steps = 2 + static_cast<int>(lrand48() % 2);
    }
}

void Bonus3::menuHigher(engine::Ref*)
{
    _beginGuess(kGuessHigher);
}

void Bonus3::menuLower(engine::Ref*)
{
    _beginGuess(kGuessLower);
}

void Bonus3::_beginGuess(int newGuess)
{
    if (revealing || settled) {
        return;
    }
    Util::playEffect("qv/sfx/button", false);
    revealing = true;
    // Counts the guess before its result is known, so _stopRisk finds the rung being left at
    // current - 1 and the one being climbed to at current.
    ++current;
    guess = newGuess;
    lowerItem->setEnabled(false);
    higherItem->setEnabled(false);
    // The flicker repeats until it is unscheduled; the one-shot timer beside it ends it after 3 s.
    schedule(&Bonus3::_risking);
    scheduleOnce(&Bonus3::_stopRisk, kRiskTime);
}

void Bonus3::_risking(float)
{
    // Only the label changes. number keeps the value the guess is judged against.
    numberLabel->setString(std::to_string(lrand48() % 9 + 1));
}

void Bonus3::_stopRisk(float)
{
    if (!revealing) {
        return;
    }
    revealing = false;
    // Must stop before the result is shown, or the next frame would overwrite it with a random
    // digit.
    unschedule(&Bonus3::_risking);
    // Nothing lies beyond 9 or below 1: the game ends where it stands. This check comes first, so no draw
    // below is ever taken over an empty range.
    if ((number == kHighest && guess == kGuessHigher) || (number == kLowest && guess == kGuessLower)) {
        _go2Game();
        return;
    }
    // With 3 steps the first and second guesses (current 1 and 2) come out right and the third
    // comes out wrong, leaving the player on rung index 2, the last one counted in the prize.
    if (current < steps) {
        number = _drawBeyond(guess);
        _showNumber();
        rungs[static_cast<std::size_t>(current - 1)]->updateStatus(CCClimber::kPassed);
        rungs[static_cast<std::size_t>(current)]->updateStatus(CCClimber::kCurrent);
        lowerItem->setEnabled(true);
        higherItem->setEnabled(true);
        return;
    }
    // The wrong guess: the next number lies on the other side, when there is one.
    const int against = guess == kGuessHigher ? kGuessLower : kGuessHigher;
    if (against == kGuessHigher ? number < kHighest : number > kLowest) {
        number = _drawBeyond(against);
        _showNumber();
    }
    _go2Game();
}

int Bonus3::_drawBeyond(int direction) const
{
    // The remainder spans just the numbers left on that side. From 6, higher adds 1 plus 0 to 2
    // and gives 7 to 9; lower takes away 1 plus 0 to 4 and gives 5 to 1. At the end of the range
    // the divisor would be zero.
    if (direction == kGuessHigher) {
        return number + 1 + static_cast<int>(lrand48() % (kHighest - number));
    }
    return number - 1 - static_cast<int>(lrand48() % (number - kLowest));
}

void Bonus3::_showNumber()
{
    numberLabel->update2Value(number, false);
}

void Bonus3::_go2Game()
{
    if (settled) {
        return;
    }
    settled = true;
    // Announces only: init has already credited this total, so adding it here would pay twice.
    addChild(CongratDialog::create(total));
    scheduleOnce(&Bonus3::_end, kResultTime);
}

void Bonus3::_end(float)
{
    if (!settled || popped) {
        return;
    }
    popped = true;
    engine::Director::getInstance()->popScene();
}
