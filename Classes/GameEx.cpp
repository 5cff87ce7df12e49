// The machine scene's frame: its build order, the HUD, the bets, the booster and paytable buttons, the
// return from a pushed game and the back key.
#include "GameEx.h"

#include "BoosterChoseLayerEx.h"
#include "DataCenter.h"
#include "LevelupDialogEx.h"
#include "PaytableLayerEx.h"
#include "Title.h"
#include "Util.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

namespace {

constexpr const char* kButtonSound = "qv/sfx/button";
constexpr const char* kOrbImage = "qv/gfx/img_exp.png";
constexpr std::size_t kOrbCapacity = 29;
constexpr const char* kLabelFont = "qv/fnt/fnt12.fnt";
constexpr engine::Vec2 kSpinButtonAt{867.5f, 92.5f};
constexpr engine::Color3B kSpinPressedTint{120, 120, 120};
// The double-up button turns about its vertical axis once, then rests.
constexpr float kDoubleTurnTime = 1.0f;
constexpr float kDoubleRestTime = 3.0f;
// The booster panel opens and folds about a point near its bottom-left corner, where its button is.
constexpr engine::Vec2 kBoosterPivot{0.1f, 0.1f};

engine::Sprite* tinted(const char* image, const engine::Color3B& tint)
{
    engine::Sprite* sprite = Util::create(image, false);
    sprite->setColor(tint);
    return sprite;
}

}  // namespace

GameEx::~GameEx()
{
    if (levelUpPending) {
        engine::log(">> level-up not shown before the scene went: its reward is paid");
        LevelupDialogEx::payReward();
    }
}

bool GameEx::init()
{
    if (!Layer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    Util::stopBackMusic();

    setupBg();
    setupSlots();
    setupMenu();

    title = Title::create(false);
    title->hudGemsLabel = gemsLabel;
    title->setPositionY(Util::offsetY());
    addChild(title);
    dataCenter->purchaseObs = title;

    expBatch = engine::SpriteBatchNode::create(kOrbImage, kOrbCapacity);
    addChild(expBatch);

    levelUpPending = false;
    dataCenter->boostMultiplier = 1;
    return true;
}

void GameEx::setupMenu()
{
    engine::Layer* hud = engine::Layer::create();
    hud->setPosition(0.0f, -Util::offsetY());
    addChild(hud);

    engine::Sprite* panel = Util::create("qv/gfx/img_game_panel.png", false);
    panel->setPosition(480.0f, 62.5f);
    hud->addChild(panel);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    hud->addChild(menu);

    addBetItem = Util::cretaeMenuItem(this, "qv/gfx/btn_addbet.png", &GameEx::menuIncBet, false);
    addBetItem->setPosition(524.5f, 52.0f);
    menu->addChild(addBetItem);
    subBetItem = Util::cretaeMenuItem(this, "qv/gfx/btn_subbet.png", &GameEx::menuDecBet, false);
    subBetItem->setPosition(280.5f, 52.0f);
    menu->addChild(subBetItem);
    boostItem = Util::cretaeMenuItem(this, "qv/gfx/btn_boost.png", &GameEx::menuBoost, false);
    boostItem->setPosition(78.5f, 77.0f);
    menu->addChild(boostItem);
    paytableItem = Util::cretaeMenuItem(this, "qv/gfx/btn_paytable.png", &GameEx::menuPaytable, false);
    paytableItem->setPosition(201.0f, 53.5f);
    menu->addChild(paytableItem);

    _buildSpinControls(hud, menu);

    doubleItem = Util::cretaeMenuItem(this, "qv/gfx/btn_double.png", &GameEx::menuDouble, false);
    doubleItem->setPosition(919.5f, 215.5f);
    menu->addChild(doubleItem);
    doubleItem->setVisible(false);
    doubleItem->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::OrbitCamera::create(kDoubleTurnTime, 1.0f, 0.0f, 0.0f, 360.0f, 0.0f, 0.0f),
                                 engine::DelayTime::create(kDoubleRestTime))));

    betLabel = CCBMFontEx::create(0, "qv/fnt/fnt11.fnt", false);
    betLabel->setPosition(404.5f, 38.0f);
    hud->addChild(betLabel);
    winLabel = CCBMFontEx::create(0, kLabelFont, false);
    winLabel->setPosition(670.5f, 40.0f);
    hud->addChild(winLabel);
    winParticles = engine::ParticleSystem::create("qv/psx/pq.plist");
    winParticles->setPosition(670.5f, 40.0f);
    hud->addChild(winParticles);
    winParticles->stopSystem();

    dataCenter = DataCenter::sharedCenter();
    gemsLabel = CCBMFontEx::create(dataCenter->getGems(), kLabelFont, false);
    gemsLabel->setPosition(90.5f, 22.0f);
    hud->addChild(gemsLabel);

    betIndex = dataCenter->getMaxBetIndex(dataCenter->getLevel());
    stakedBet = betIndex;
    _updateBetInfo();
}

// The spin button, the auto-spin button over it and the free-spin plate over both, the normal one shown.
void GameEx::_buildSpinControls(engine::Node* hud, engine::Node* menu)
{
    const char* spinImage = "qv/gfx/btn_spin_nor.png";
    spinItem = CCMenuItemEx::create(Util::create(spinImage, false), tinted(spinImage, kSpinPressedTint),
                                    tinted(spinImage, kSpinPressedTint), this, &GameEx::menuSpinNor,
                                    &GameEx::menuSpinLongTouch);
    spinItem->setPosition(kSpinButtonAt);
    menu->addChild(spinItem);

    autoSpinItem = Util::cretaeMenuItem(this, "qv/gfx/btn_spin_auto.png", &GameEx::menuSpinAuto, false);
    // Waiting to be enabled, the auto button looks as it does when it can be tapped.
    autoSpinItem->setDisabledImage(Util::create("qv/gfx/btn_spin_auto.png", false));
    autoSpinItem->setPosition(kSpinButtonAt);
    menu->addChild(autoSpinItem);

    freeSpinPlate = Util::create("qv/gfx/btn_spin_free.png", false);
    freeSpinPlate->setPosition(kSpinButtonAt);
    hud->addChild(freeSpinPlate);
    freeSpinLabel = CCBMFontEx::create(0, "qv/fnt/fnt2.fnt", false);
    const engine::Size plate = freeSpinPlate->getContentSize();
    freeSpinLabel->setPosition(plate.width / 2.0f, plate.height * 0.2f + 10.0f);
    freeSpinPlate->addChild(freeSpinLabel);

    _changeSpinStatus(kStatusNormal);
}

void GameEx::menuDecBet(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    if (betIndex - 1 >= 0) {
        --betIndex;
        _updateBetInfo();
    }
}

void GameEx::menuIncBet(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    // The limit is read at every tap: a level reached in the scene opens the next bet at once.
    if (betIndex + 1 <= dataCenter->getMaxBetIndex(dataCenter->getLevel())) {
        ++betIndex;
        _updateBetInfo();
    }
}

void GameEx::_updateBetInfo()
{
    const int64_t bet = dataCenter->getBet(betIndex);
    dataCenter->setExpBonus(bet);
    onChangeBet();
    betLabel->update2Value(bet, false);
}

void GameEx::menuPaytable(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    addChild(PaytableLayerEx::create(machineId));
}

void GameEx::menuBoost(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    BoosterChoseLayerEx* panel = BoosterChoseLayerEx::create(dataCenter->boostMultiplier);
    panel->setAnchorPoint(kBoosterPivot);
    panel->show();
    panel->delegate = this;
    addChild(panel);
}

void GameEx::onCancelBoost() {}

void GameEx::onUseBoost(int) {}

int GameEx::onSpin(int)
{
    return 0;
}

void GameEx::onBonus() {}

void GameEx::onChangeBet() {}

int GameEx::getBigWinMultiple()
{
    return 5;
}

int GameEx::getBetLines()
{
    return 50;
}

int64_t GameEx::stakedTotalBet() const
{
    return dataCenter->getBet(stakedBet);
}

int64_t GameEx::stakedLineBet()
{
    return stakedTotalBet() / getBetLines();
}

// Back from a pushed game: the balances it changed, and auto play ends there. Free spins and a fire spin
// go on to their own end, so none is lost and the input block goes with them.
void GameEx::onEnter()
{
    Layer::onEnter();
    title->updateChipsAndGems();
    if (spinStatus != kStatusFree && spinStatus != kStatusFire) {
        _changeSpinStatus(kStatusNormal);
    }
}

void GameEx::onKeyReleased(engine::KeyCode keyCode, engine::Event*)
{
    engine::log(">>onKeyReleased:%d", static_cast<int>(keyCode));
    if (keyCode != engine::KeyCode::BACK) {
        return;
    }
    dataCenter->awsShutdown();
    engine::Director::getInstance()->end();
}
