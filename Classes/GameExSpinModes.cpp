// How a machine scene plays: the normal, auto, free and fire spin statuses and their controls, the start of
// every spin, the chaining of spins, and the answers to the machine layer's reports.
#include "GameEx.h"

#include "BigWinDialogEx.h"
#include "DataCenter.h"
#include "DialogModal.h"
#include "DoubleGame.h"
#include "LevelupDialogEx.h"
#include "RateDialogEx.h"
#include "SceneShape.h"
#include "StoreDialogEx.h"
#include "Title.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"
#include "slots/common/RandomDraw.h"
#include "slots/common/SpinCharge.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/transition.h"

namespace {

using vornhalt::slots::drawFraction;

constexpr const char* kButtonSound = "qv/sfx/button";
constexpr int kChipsPage = 1;
constexpr int kGemsPage = 2;
constexpr float kAutoButtonWait = 2.0f;
constexpr int kRateDialogZ = 10;
constexpr float kDoubleUpFade = 0.5f;

// The experience bar of the status bar, in this layer's points once the bar's offset is added.
constexpr engine::Vec2 kXpBar{664.5f, 604.5f};
constexpr int kQuietOrbs = 3;
constexpr int kLoudOrbs = 4;
constexpr float kOrbSwing = 60.0f;
constexpr float kOrbFirstLeg = 0.6f;
constexpr float kOrbLaterLeg = 0.2f;
constexpr float kTitleNotifyDelay = 1.0f;

constexpr float kBannerY = 400.0f;
constexpr float kBannerMove = 0.3f;
constexpr float kBannerBob = 0.5f;
constexpr unsigned kBannerBobs = 3;
constexpr std::uint8_t kDimmed = 150;

// Both codes mean the reels are turning; the second also tells that the spin went ahead without
// its booster.
bool started(int result)
{
    return result == vornhalt::slots::kSpinStarted || result == vornhalt::slots::kSpinStartedWithoutBooster;
}

}  // namespace

void GameEx::menuSpinNor(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    _checkAndSpin(kStatusNormal);
}

// The status changes before the spin is asked for, because a spin refused for lack of chips sets
// it back to normal. The other way round, auto would be left on with nothing turning.
void GameEx::menuSpinLongTouch(engine::Ref*)
{
    engine::log("long touched");
    Util::playEffect("qv/sfx/active_auto", false);
    _changeSpinStatus(kStatusAuto);
    _checkAndSpin(kStatusAuto);
}

// The auto spin turning now finishes; its end finds the normal status and starts nothing.
void GameEx::menuSpinAuto(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    _changeSpinStatus(kStatusNormal);
}

// The spin's win is credited already; the double-up pays its own result on top.
void GameEx::menuDouble(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    engine::log("u total win:%lld", static_cast<long long>(lastWin));
    engine::log("u total bet:%lld", static_cast<long long>(dataCenter->getBet(betIndex)));
    // Hidden before the push, so the same win cannot be doubled again on return; a later onWin
    // decides whether the button shows. This scene stays on the stack meanwhile, and its onEnter
    // refreshes the balances when the pushed game ends.
    doubleItem->setVisible(false);
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(kDoubleUpFade, DoubleGame::scene(lastWin), engine::Color3B(255, 255, 255)));
}

// Player taps and chained spins both come through here. onSpin's code decides the rest: a started
// spin fixes the stake and resets the HUD, a lack of chips opens the store, and a refusal in free
// or fire mode also ends that mode. In normal or auto mode a refusal for another reason changes
// nothing here.
void GameEx::_checkAndSpin(int mode)
{
    // Read before onSpin, so the stake recorded below is the bet selected when the spin was asked
    // for.
    const int index = betIndex;
    const int result = onSpin(mode);
    if (started(result)) {
        // Set for a started spin alone: a refused tap must not alter the stake by which the spin
        // still being presented is judged.
        stakedBet = index;
        _belizerExp(spinItem->getPosition(), true);
        title->updateChipsAndGems();
        gemsLabel->update2Value(dataCenter->getGems(), true);
        winLabel->update2Value(0, false);
        if (result == vornhalt::slots::kSpinStartedWithoutBooster) {
            addChild(StoreDialogEx::create(kGemsPage));
        }
        // updateExp runs even when a level-up is already waiting, as the bar has to move with each
        // spin. The flag is only ever raised here, so a later false answer cannot drop a level-up
        // not yet shown.
        const bool changed = title->updateExp();
        if (!levelUpPending) {
            levelUpPending = changed;
        }
        // The offer to double the previous win lapses once the next spin has started.
        doubleItem->setVisible(false);
        return;
    }
    if (result == vornhalt::slots::kSpinChipsShort) {
        addChild(StoreDialogEx::create(kChipsPage));
        Util::playEffect("qv/sfx/no_money", false);
        // In auto play this also breaks the chain, since onAutoSpinOver goes on only while the
        // status is auto.
        _changeSpinStatus(kStatusNormal);
    }
    // Tests the mode passed in, not spinStatus, which the branch above may just have set to
    // normal. Without this step the input block laid for the chain would stay, as a refused spin
    // brings no end report to lift it.
    if (mode == kStatusFree || mode == kStatusFire) {
        _endRefusedChain(mode, result);
    }
}

void GameEx::_endRefusedChain(int mode, int result)
{
    if (mode == kStatusFree) {
        // Logged first because _endFreeSpins sets the count to zero.
        engine::log(">> free spin refused (%d): the free spins end with %d left", result, freeSpinsLeft);
        _endFreeSpins();
    } else {
        engine::log(">> fire spin refused (%d): the fire spin ends", result);
        _endFireSpin();
    }
}

// Stores the status and shows the one control that belongs to it; the spin button, the auto button
// and the free-spin plate lie at the same spot. Fire shares the normal spin button, which the
// input block covers during the fire spin. The end-of-spin handlers read the stored status to
// decide whether another spin follows.
void GameEx::_changeSpinStatus(int status)
{
    spinStatus = status;
    switch (status) {
    case kStatusNormal:
    case kStatusFire:
        spinItem->setVisible(true);
        spinItem->setEnabled(true);
        autoSpinItem->setVisible(false);
        freeSpinPlate->setVisible(false);
        break;
    case kStatusAuto:
        autoSpinItem->setVisible(true);
        // For the first two seconds a tap cannot end auto play; _enableAutoSpinBtn then opens the
        // button.
        autoSpinItem->setEnabled(false);
        // A wait left from an earlier auto run is dropped first. If auto ends at once for lack of
        // chips and is chosen again one second later, the button opens at second 3, not at second
        // 2.
        unschedule(&GameEx::_enableAutoSpinBtn);
        scheduleOnce(&GameEx::_enableAutoSpinBtn, kAutoButtonWait);
        spinItem->setVisible(false);
        spinItem->setEnabled(false);
        freeSpinPlate->setVisible(false);
        break;
    case kStatusFree:
        freeSpinPlate->setVisible(true);
        spinItem->setVisible(false);
        autoSpinItem->setVisible(false);
        break;
    default:
        break;
    }
}

// May still fire after auto play has ended. It then enables a hidden button, which the next change
// to auto disables again.
void GameEx::_enableAutoSpinBtn(float)
{
    autoSpinItem->setEnabled(true);
}

void GameEx::_notifyTitle()
{
    title->breathTips();
    Util::playEffect("qv/sfx/exp_notify", false);
}

// Restarts the particle effect that setupMenu created and left stopped.
void GameEx::_pq(int64_t)
{
    winParticles->resetSystem();
}

// Lays at most one block, found by its tag, so a trigger during free spins does not stack a second
// one.
void GameEx::_blockInput()
{
    if (getChildByTag(kInputBlockTag) != nullptr) {
        return;
    }
    DialogModal* block = DialogModal::create();
    block->setTag(kInputBlockTag);
    addChild(block);
}

void GameEx::_unblockInput()
{
    while (getChildByTag(kInputBlockTag) != nullptr) {
        removeChildByTag(kInputBlockTag, true);
    }
}

// Follows the current status, not the mode of the spin that ended: onFreeSpin and onFireSpin
// change it while the triggering spin is still presented, and this is where their first spin
// starts. A waiting level-up gives way to such a chain.
void GameEx::onSpinOver()
{
    engine::log("onSpinOver");
    if (spinStatus == kStatusFree || spinStatus == kStatusFire) {
        _checkAndSpin(spinStatus);
    } else if (levelUpPending) {
        _showLevelUp();
    }
}

void GameEx::onAutoSpinOver()
{
    engine::log("onAutoSpinOver");
    if (spinStatus == kStatusFree || spinStatus == kStatusFire) {
        _checkAndSpin(spinStatus);
    } else if (levelUpPending) {
        // Showing the level-up sets the normal status, so auto play ends here too.
        _showLevelUp();
    } else {
        engine::log("in auto spin, status;%d", spinStatus);
        // The player may have tapped the auto button during the spin; the status is then normal
        // and the chain stops.
        if (spinStatus == kStatusAuto) {
            _checkAndSpin(kStatusAuto);
        }
    }
}

// The count includes the spin just ended. After a trigger from a normal spin it is 10 while the
// first free spin turns, 9 after it, and 0 after the tenth, which ends the mode.
void GameEx::onFreeSpinOver()
{
    engine::log("onFreeSpinOver");
    --freeSpinsLeft;
    if (freeSpinsLeft > 0) {
        freeSpinLabel->update2Value(freeSpinsLeft, false);
        _checkAndSpin(kStatusFree);
        return;
    }
    _endFreeSpins();
}

// Reached from the last free spin and from a refused one. A level-up held back during the chain is
// shown now, after the block is gone and the normal controls are back.
void GameEx::_endFreeSpins()
{
    freeSpinsLeft = 0;
    _changeSpinStatus(kStatusNormal);
    _unblockInput();
    if (levelUpPending) {
        // Cleared as the dialog is made, since its init pays the reward; a flag left set would
        // make the destructor pay it again.
        levelUpPending = false;
        addChild(LevelupDialogEx::create());
        title->updateChipsAndGems();
    }
}

// A level-up waiting here is shown after a later spin.
void GameEx::onFireSpinOver()
{
    engine::log("onFireSpinOver");
    _endFireSpin();
}

// Shared by the fire spin's own end and by a refused one, so the block is lifted and the host gets
// its message either way.
void GameEx::_endFireSpin()
{
    _unblockInput();
    _changeSpinStatus(kStatusNormal);
    SendMessageWithParams("showCBADs", HostParams{{"cb", "Game Screen"}});
}

void GameEx::_showLevelUp()
{
    // The dialog pays the reward while it is being created. The flag is cleared so that ~GameEx
    // does not pay it too, and the balances are refreshed afterwards to include the new chips.
    levelUpPending = false;
    addChild(LevelupDialogEx::create());
    title->updateChipsAndGems();
    _changeSpinStatus(kStatusNormal);
}

void GameEx::onFive()
{
    engine::log("on five a kind");
}

void GameEx::onGetDiamond(engine::Vec2, engine::Vec2)
{
    engine::log("onGetDiamond");
}

// The machine has credited the experience; the orbs fly to the status bar, not to `to`.
void GameEx::onGetXP(engine::Vec2 from, engine::Vec2)
{
    engine::log("onGetXP");
    // The bar takes the new value at once, ahead of the orbs. A level-up found here waits in the
    // flag until an end-of-spin handler shows it.
    const bool changed = title->updateExp();
    if (!levelUpPending) {
        levelUpPending = changed;
    }
    _belizerExp(from, false);
}

void GameEx::onGetPuzzle(engine::Vec2, engine::Vec2)
{
    engine::log("onGetPuzzle");
}

void GameEx::onBonus(std::vector<SlotCell>) {}

// Every trigger grants the same number of free spins. The spin that triggered them is still presented; its
// end starts the first of them.
void GameEx::onFreeSpin(int)
{
    _blockInput();
    engine::log("onFreeSpin");
    Util::playEffect("qv/sfx/free_spin", false);
    // The count is replaced, not added to: a trigger with 4 spins left makes it 10, not 14.
    freeSpinsLeft = kFreeSpinsPerTrigger;
    freeSpinLabel->update2Value(kFreeSpinsPerTrigger, false);
    _changeSpinStatus(kStatusFree);
    _showFreeSpinBanner();
}

// 3.6 s: the banner swings in over a dimmed screen, bobs three times and swings out, taking every touch.
void GameEx::_showFreeSpinBanner()
{
    // The dimmer, the touch blocker and the banner all hang on this overlay, so removing it at the
    // end of the banner's sequence clears them together.
    engine::Layer* overlay = engine::Layer::create();
    addChild(overlay);
    engine::LayerColor* dimmer = createScreenCover(engine::Color4B(0, 0, 0, 0));
    overlay->addChild(dimmer);
    dimmer->runAction(engine::FadeTo::create(kBannerMove, kDimmed));
    overlay->addChild(DialogModal::create());

    engine::Sprite* banner = Util::create("qv/gfx/img_fs.png", false);
    const float w = banner->getContentSize().width;
    banner->setOpacity(0);
    // Starts just beyond the left edge and leaves just beyond the right one: a banner 400 wide
    // goes from x = -200 to 480 and then to 1160.
    banner->setPosition(-w / 2.0f, kBannerY);
    overlay->addChild(banner);
    // The times add up as 0.3 + 3 x (0.5 + 0.5) + 0.3 = 3.6 s. Each bob moves 10 down and 10 up,
    // so the banner is back at kBannerY before it swings out.
    banner->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseBounceInOut::create(engine::MoveTo::create(kBannerMove, {480.0f, kBannerY})),
                              engine::FadeTo::create(kBannerMove, 255)),
        engine::Repeat::create(
            engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(kBannerBob, {0.0f, -10.0f}),
                                                           engine::ScaleTo::create(kBannerBob, 0.95f)),
                                     engine::Spawn::create(engine::MoveBy::create(kBannerBob, {0.0f, 10.0f}),
                                                           engine::ScaleTo::create(kBannerBob, 1.05f))),
            kBannerBobs),
        engine::Spawn::create(
            engine::EaseBackInOut::create(engine::MoveTo::create(kBannerMove, {960.0f + w / 2.0f, kBannerY})),
            engine::FadeTo::create(kBannerMove, 0)),
        engine::CallFunc::create([overlay] { overlay->removeFromParentAndCleanup(true); })));
}

void GameEx::onGetChest()
{
    engine::log("onGetChest");
}

// The win is credited already. Its big-win test divides by the total bet the spin was staked at.
void GameEx::onWin(int64_t win, float)
{
    engine::log("onWin");
    winLabel->update2Value(win, true);
    title->updateChipsAndGems();
    lastWin = win;

    // Whole-number division: with the default multiple of 5 and a stake of 100, a win of 499 gives
    // 4 and is not big, while 500 gives 5 and is. The staked bet is used because the bet buttons
    // can move betIndex while the reels turn. It must not be zero.
    const bool bigWin = win / stakedTotalBet() >= getBigWinMultiple();
    if (bigWin) {
        addChild(BigWinDialogEx::create(false));
        title->updateChipsAndGems();
        dataCenter->awsSubmitScore();
        RateDialogEx::openIfDue(this, kRateDialogZ);
    }
    // No double-up during free spins or a fire spin, where the next spin follows by itself.
    doubleItem->setVisible(win != 0 && spinStatus != kStatusFree && spinStatus != kStatusFire);
    if (lastWin != 0) {
        _playWinSound(win, bigWin);
    }
}

// A big win has its own sound and particles whatever its size. Below that the steps are fixed
// amounts, not multiples of the bet: up to 99, 100 to 499, and 500 or more.
void GameEx::_playWinSound(int64_t win, bool bigWin)
{
    if (bigWin) {
        Util::playEffect("qv/sfx/coins_get2", false);
        _pq(win);
    } else if (win < 100) {
        Util::playEffect("qv/sfx/coins_get31", false);
    } else if (win <= 499) {
        Util::playEffect("qv/sfx/coins_get32", false);
    } else {
        Util::playEffect("qv/sfx/coins_get3", false);
    }
}

void GameEx::onEachWin(int64_t)
{
    engine::log("onEachWin");
}

void GameEx::onUpdatMultiple(int)
{
    engine::log("onUpdatMultiple");
}

// The spin that showed the fire symbol ends first; its end starts the fire spin.
void GameEx::onFireSpin()
{
    engine::log("onFireSpin");
    _blockInput();
    _changeSpinStatus(kStatusFire);
    Util::playEffect("qv/sfx/fire", false);
}

void GameEx::onGetReplacePuzzle(engine::Vec2, int) {}

// Sends three orbs, or four with a sound, along three joined curves to the experience bar; each
// curve starts where the one before it ends, so the flight has no jump. The three draws vary the
// sideways swing, the size and the start delay.
void GameEx::_belizerExp(engine::Vec2 from, bool quiet)
{
    const int orbs = quiet ? kQuietOrbs : kLoudOrbs;
    if (!quiet) {
        Util::playEffect("qv/sfx/exp", false);
    }
    const engine::Vec2 target(kXpBar.x, Util::offsetY() + kXpBar.y);
    for (int i = 0; i < orbs; ++i) {
        const float r1 = drawFraction();
        const float r2 = drawFraction();
        const float r3 = drawFraction();
        // Orbs 0 and 2 swing one way, 1 and 3 the other.
        const float swing = (i % 2 == 0 ? -1.0f : 1.0f) * 2.0f * r1 * kOrbSwing;
        const engine::Vec2 turn(target.x - kOrbSwing, target.y);
        const engine::BezierConfig rise{from, {turn.x + swing, target.y - 120.0f}, turn};
        const engine::BezierConfig loop{turn, {turn.x, target.y + 120.0f}, {target.x, target.y + 60.0f}};
        const engine::BezierConfig land{{target.x, target.y + 60.0f}, {target.x + 60.0f, target.y + 30.0f}, target};

        // A batch node draws its children with one texture, so each orb is made from the batch's
        // own.
        engine::Sprite* orb = engine::Sprite::createWithTexture(expBatch->getTexture());
        orb->setScale(0.9f + r2 * 0.1f);
        orb->setPosition(from);
        // Hidden until its own delay has passed. With r3 at 0.5, orb 2 starts after 2 x 0.075 =
        // 0.15 s.
        orb->setVisible(false);
        expBatch->addChild(orb);
        orb->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * (0.05f + r3 * 0.05f)), engine::Show::create(),
            engine::BezierTo::create(kOrbFirstLeg, rise), engine::BezierTo::create(kOrbLaterLeg, loop),
            engine::Spawn::create(engine::BezierTo::create(kOrbLaterLeg, land),
                                  engine::ScaleTo::create(kOrbLaterLeg, 0.1f)),
            engine::RemoveSelf::create()));
    }
    // Orb 0 has no delay and flies 0.6 + 0.2 + 0.2 = 1 s, so the status bar reacts just as it
    // lands.
    runAction(engine::Sequence::create(engine::DelayTime::create(kTitleNotifyDelay),
                                       engine::CallFunc::create([this] { _notifyTitle(); })));
}
