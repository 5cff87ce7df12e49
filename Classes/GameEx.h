// GameEx: the layer of every machine scene: the bottom HUD with the bets and the spin controls, the status
// bar, the four spin modes and the reactions to what the machine layer reports. A machine scene derives from
// it and adds its background, its machine layer and its own feature.
#pragma once

#include "BoosterChoseLayerDelegateEx.h"
#include "slots/SlotMachineObserver.h"

#include "engine/geometry.h"
#include "engine/layer.h"

#include <cstdint>
#include <vector>

class CCBMFontEx;
class CCMenuItemEx;
class DataCenter;
class Title;

namespace engine {
class Event;
class MenuItemSprite;
class ParticleSystem;
class Ref;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class GameEx : public engine::Layer, public SlotMachineObserver, public BoosterChoseLayerDelegateEx {
public:
    // The spin statuses, which are also the modes handed to the machine layer.
    enum SpinStatus : int { kStatusNormal = 0, kStatusAuto = 1, kStatusFree = 2, kStatusFire = 3 };
    // The input-blocking overlay that lies on the layer during free spins and a fire spin.
    static constexpr int kInputBlockTag = 121;
    static constexpr int kFreeSpinsPerTrigger = 10;

    // A scene gone with a level-up still to show pays its reward all the same.
    ~GameEx() override;

    bool init() override;
    void onEnter() override;
    // The back key quits the game, also while the reels turn.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    virtual void setupBg() = 0;
    virtual void setupSlots() = 0;
    virtual void setupMenu();
    virtual void menuDecBet(engine::Ref* sender);
    virtual void menuIncBet(engine::Ref* sender);
    virtual void menuSpinNor(engine::Ref* sender);
    virtual void menuSpinAuto(engine::Ref* sender);
    virtual void menuSpinLongTouch(engine::Ref* sender);
    virtual void menuDouble(engine::Ref* sender);
    virtual void menuBoost(engine::Ref* sender);
    virtual void menuPaytable(engine::Ref* sender);
    // Starts a spin of the machine layer in this mode and hands back its answer (see SpinCode).
    virtual int onSpin(int mode);
    virtual void onBonus();
    virtual void onChangeBet();
    virtual int getBigWinMultiple();
    virtual int getBetLines();

    void onFive() override;
    void onSpinOver() override;
    void onFreeSpinOver() override;
    void onAutoSpinOver() override;
    void onFireSpinOver() override;
    void onGetDiamond(engine::Vec2 from, engine::Vec2 to) override;
    void onGetXP(engine::Vec2 from, engine::Vec2 to) override;
    void onGetPuzzle(engine::Vec2 from, engine::Vec2 to) override;
    void onBonus(std::vector<SlotCell> cells) override;
    void onFreeSpin(int count) override;
    void onGetChest() override;
    void onWin(int64_t win, float delay) override;
    void onEachWin(int64_t win) override;
    void onUpdatMultiple(int counter) override;
    void onFireSpin() override;
    void onGetReplacePuzzle(engine::Vec2 from, int type) override;

    // The booster panel has already set the multiplier; the machine layer reads it at the next spin.
    void onCancelBoost() override;
    void onUseBoost(int multiplier) override;

    virtual void _updateBetInfo();
    // Experience orbs fly from a point of this layer to the status bar's experience bar.
    virtual void _belizerExp(engine::Vec2 from, bool quiet);
    // Starts a spin through onSpin and answers the machine's code.
    virtual void _checkAndSpin(int mode);

    void _changeSpinStatus(int status);
    void _enableAutoSpinBtn(float dt);
    void _notifyTitle();
    void _pq(int64_t win);

    // The bet of the spin turning or presented now, fixed when it started: what its win, its big-win test,
    // its bonus game and its puzzle reward are worth. The selected bet until a spin has started.
    int stakedBetIndex() const { return stakedBet; }
    int64_t stakedTotalBet() const;
    int64_t stakedLineBet();

    int spinStatus = kStatusNormal;
    // Children of the HUD, kept by the scene graph like every node below.
    engine::MenuItemSprite* addBetItem = nullptr;
    engine::MenuItemSprite* subBetItem = nullptr;
    engine::MenuItemSprite* boostItem = nullptr;
    engine::MenuItemSprite* paytableItem = nullptr;
    CCMenuItemEx* spinItem = nullptr;
    engine::MenuItemSprite* autoSpinItem = nullptr;
    engine::MenuItemSprite* doubleItem = nullptr;
    engine::Sprite* freeSpinPlate = nullptr;
    CCBMFontEx* betLabel = nullptr;
    CCBMFontEx* winLabel = nullptr;
    CCBMFontEx* freeSpinLabel = nullptr;
    CCBMFontEx* gemsLabel = nullptr;
    Title* title = nullptr;
    engine::SpriteBatchNode* expBatch = nullptr;
    engine::ParticleSystem* winParticles = nullptr;
    DataCenter* dataCenter = nullptr;
    int betIndex = 0;
    int freeSpinsLeft = 0;
    bool levelUpPending = false;
    int64_t lastWin = 0;
    int machineId = 0;

protected:
    GameEx() = default;

private:
    void _buildSpinControls(engine::Node* hud, engine::Node* menu);
    // A refused spin of a chained mode ends that mode, as its last spin would.
    void _endRefusedChain(int mode, int result);
    void _endFreeSpins();
    void _endFireSpin();
    void _showLevelUp();
    void _blockInput();
    void _unblockInput();
    void _showFreeSpinBanner();
    void _playWinSound(int64_t win, bool bigWin);

    int stakedBet = 0;
};
