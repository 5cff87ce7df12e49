/*
 * Plays a double-or-nothing guess over five cards whose colours are drawn when the table is built.
 * A tap reaches _onTap, which settles win at once and then runs one action sequence on the card:
 * move, flip, pause, _endTap and, after a wrong guess or the fifth card, _go2Game. Taking the win
 * goes straight to _go2Game, which credits win and schedules _end to pop the scene. The flags
 * turning, settled and popped gate these steps, so a reveal admits no second guess and a result is
 * credited once.
 */
#include "DoubleGame.h"

#include "CoinSound.h"
#include "CongratDialog.h"
#include "DataCenter.h"
#include "DialogModal.h"
#include "SceneShape.h"
#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

#include <cstdlib>

namespace {

constexpr int kTurningFilterTag = 100;
constexpr int kCongratZOrder = 100;
constexpr float kResultTime = 3.0f;

// The stack lies at the left; a card being shown comes to the middle, grown a little, and the cards already
// shown line up to the right, each 20 further left than the one before.
constexpr float kStackX = 250.0f;
constexpr float kStackTopY = 289.5f;
constexpr float kStackStepY = 5.0f;
constexpr float kStackScale = 0.8f;
constexpr engine::Vec2 kShowPlace{437.5f, 265.0f};
constexpr float kShowScale = 1.1f;
constexpr float kShownRightX = 820.0f;
constexpr float kShownStepX = 20.0f;
constexpr float kShownY = 261.5f;
constexpr float kMoveTime = 1.0f;
constexpr float kPauseAfterFlip = 0.6f;

engine::Sprite* placeImage(engine::Node* parent, const char* image, float x, float y)
{
    engine::Sprite* sprite = Util::create(image, false);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

// Both actions run side by side, so the pair lasts kMoveTime, 1 s, not 2 s.
engine::ActionInterval* moveAndScale(const engine::Vec2& place, float scale)
{
    return engine::Spawn::create(engine::MoveTo::create(kMoveTime, place), engine::ScaleTo::create(kMoveTime, scale));
}

}  // namespace

engine::Scene* DoubleGame::scene(int64_t stake)
{
    return sceneOf<DoubleGame>(stake);
}

DoubleGame* DoubleGame::create(int64_t stake)
{
    return engine::createWith<DoubleGame>([&](DoubleGame& game) {
        game.stake = stake;
        game.win = 0;
        if (!game.init()) {
            return false;
        }
        // Must follow init, which creates the two labels written here.
        game.initWinValue(stake);
        return true;
    });
}

bool DoubleGame::init()
{
    if (!Layer::init()) {
        return false;
    }
    engine::Sprite* background = placeImage(this, "qv/gfx/img_doublegame_bg.png", 480.0f, 320.0f);
    background->setScale(Util::scale());
    placeImage(this, "qv/gfx/img_doubletitle.png", 484.5f, 594.0f);
    placeImage(this, "qv/gfx/img_doubletimes.png", 494.5f, 538.5f);
    placeImage(this, "qv/gfx/img_doubletips.png", 447.0f, 182.0f);
    placeImage(this, "qv/gfx/img_doublewin_bg.png", 496.0f, 82.5f);

    nextWinLabel = CCBMFontEx::create(0, "qv/fnt/fnt11.fnt", false);
    nextWinLabel->setPosition(554.0f, 182.0f);
    addChild(nextWinLabel);
    winLabel = CCBMFontEx::create(0, "qv/fnt/fnt12.fnt", false);
    winLabel->setPosition(495.5f, 62.0f);
    addChild(winLabel);

    engine::MenuItemSprite* take = Util::cretaeMenuItem(this, "qv/gfx/btn_takewin.png", &DoubleGame::menuTake, false);
    take->setPosition(131.0f, 368.0f);
    take->runAction(Util::waveForEver(0.2f, 0.05f, 0.05f, 1.0f));
    engine::MenuItemSprite* black =
        Util::cretaeMenuItem(this, "qv/gfx/btn_tapblack.png", &DoubleGame::menuTapBlack, false);
    black->setPosition(775.0f, 202.0f);
    engine::MenuItemSprite* red = Util::cretaeMenuItem(this, "qv/gfx/btn_tapred.png", &DoubleGame::menuTapRed, false);
    red->setPosition(197.0f, 202.0f);
    engine::Menu* menu = engine::Menu::create(take, black, red);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);

    turned = 0;
    currentCard = nullptr;
    for (int i = 0; i < kCardCount; ++i) {
        // The colour is fixed here, before any guess; _onTap only compares the guess with it.
        CCCardEx* card = CCCardEx::create(static_cast<int>(lrand48() % 2), false);
        card->setPosition(kStackX, kStackTopY - kStackStepY * static_cast<float>(i));
        card->setScale(kStackScale);
        // The first card gets z 5 at y 289.5 and the last z 1 at y 269.5, so the next card to turn
        // is always on top of the stack.
        addChild(card, kCardCount - i);
        cards.push_back(card);
    }
    return true;
}

void DoubleGame::initWinValue(int64_t newStake)
{
    stake = newStake;
    win = 0;
    nextWinLabel->update2Value(2 * stake, false);
    winLabel->update2Value(0, false);
}

void DoubleGame::menuTake(engine::Ref*)
{
    // During a reveal win already holds the new amount, so a take has to wait until _endTap has
    // shown it.
    if (turning || settled) {
        return;
    }
    Util::playEffect("qv/sfx/button", false);
    // A take before the first guess settles with win still 0: nothing is credited and the losing
    // sound plays.
    _go2Game();
}

void DoubleGame::menuTapRed(engine::Ref*)
{
    if (turning || settled) {
        return;
    }
    Util::playEffect("qv/sfx/button", false);
    _onTap(kGuessRed);
}

void DoubleGame::menuTapBlack(engine::Ref*)
{
    if (turning || settled) {
        return;
    }
    Util::playEffect("qv/sfx/button", false);
    _onTap(kGuessBlack);
}

void DoubleGame::_onTap(int guess)
{
    // The menu handlers test the flags too, but this method is public; the last test keeps the
    // index turned - 1 inside cards.
    if (turning || settled || turned + 1 > kCardCount) {
        return;
    }
    CCCardEx* previousCard = currentCard;
    ++turned;
    currentCard = cards[static_cast<std::size_t>(turned - 1)];

    const bool right = guess == currentCard->getValue();
    // A win of 0 marks the first guess, which starts from the stake. With a stake of 100, five
    // right guesses give 200, 400, 800, 1600 and 3200; a wrong one at any point gives 0.
    win = right ? (win == 0 ? stake * 2 : win * 2) : 0;

    // The guess is settled: from here on no other tap may count, so the touches are held off now rather
    // than from the sequence's first step in the next frame.
    _beginTap();

    std::vector<engine::FiniteTimeAction*> steps;
    if (previousCard != nullptr) {
        // turned already counts the new card, so the first card shown goes to x 820 - 2 * 20 = 780
        // and the fourth to 720.
        const engine::Vec2 shownPlace(kShownRightX - static_cast<float>(turned) * kShownStepX, kShownY);
        // The sequence runs on the new card; TargetedAction lets this step move the previous one,
        // which clears the middle before the new card sets off.
        steps.push_back(engine::TargetedAction::create(previousCard, moveAndScale(shownPlace, 1.0f)));
    }
    steps.push_back(moveAndScale(kShowPlace, kShowScale));
    if (engine::FiniteTimeAction* flip = currentCard->flip()) {
        steps.push_back(flip);
    }
    steps.push_back(engine::DelayTime::create(kPauseAfterFlip));
    steps.push_back(engine::CallFunc::create([this] { _endTap(); }));
    // _endTap comes first so that the labels show the outcome and the touch filter is gone before
    // the result is announced.
    if (!right || turned >= kCardCount) {
        steps.push_back(engine::CallFunc::create([this] { _go2Game(); }));
    }
    currentCard->runAction(engine::Sequence::createWithVector(steps));
}

void DoubleGame::_beginTap()
{
    turning = true;
    addChild(DialogModal::create(), 0, kTurningFilterTag);
}

void DoubleGame::_endTap()
{
    if (!turning) {
        return;
    }
    turning = false;
    removeChildByTag(kTurningFilterTag);
    // Turns the dealing order over: z 5, 4, 3, 2, 1 becomes 0, 1, 2, 3, 4, so each card shown lies
    // above those shown before it.
    reorderChild(currentCard, kCardCount - currentCard->getLocalZOrder());
    // After a wrong guess both labels fall to 0, since win is 0.
    nextWinLabel->update2Value(2 * win, false);
    winLabel->update2Value(win, true);
    if (win != 0) {
        Util::playEffect(coinSoundFor(win), false);
    }
}

void DoubleGame::_go2Game()
{
    if (settled) {
        return;
    }
    // Set before the chips are added, so a second call returns above and cannot credit win again.
    settled = true;
    DataCenter::sharedCenter()->addChips(win);
    if (win != 0) {
        addChild(CongratDialog::create(win), kCongratZOrder);
    } else {
        // A loss has no dialog of its own, so a bare modal layer covers the table until the scene
        // pops.
        addChild(DialogModal::create());
        Util::playEffect("qv/sfx/lose", false);
    }
    scheduleOnce(&DoubleGame::_end, kResultTime);
}

void DoubleGame::_end(float)
{
    // popScene acts on whichever scene is on top, so a second call would close the one below;
    // popped prevents that.
    if (!settled || popped) {
        return;
    }
    popped = true;
    engine::Director::getInstance()->popScene();
}
