// MachineScene: what the eight machine scenes share on top of GameEx, written once: the background, the
// machine layer and its spin, the experience symbols' refresh on a bet change and the bonus game. Each
// machine scene names its row of the table and adds its own feature.
#pragma once

#include "GameEx.h"
#include "SceneShape.h"
#include "Util.h"
#include "slots/common/SpinCharge.h"

#include "DataCenter.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <concepts>
#include <cstdint>
#include <vector>

// The scene of a bonus game, given the bet index of the spin that brought it.
using BonusScene = engine::Scene* (*)(int betIndex);

// A machine's row of the table: its machine layer, number, background picture and spin sound, and the
// scene of its bonus game, `bonusGame`, unless its bonus is no scene of its own.
template <class Row>
concept MachineSceneRow = requires {
    typename Row::Machine;
    { Row::machineId } -> std::convertible_to<int>;
    { Row::background } -> std::convertible_to<const char*>;
    { Row::spinSound } -> std::convertible_to<const char*>;
};

template <class Row>
concept HasBonusScene = requires {
    { Row::bonusGame } -> std::convertible_to<BonusScene>;
};

template <class Self, MachineSceneRow Row>
class MachineScene : public GameEx {
public:
    using SceneRow = Row;
    using Machine = typename Row::Machine;

    static Self* create() { return engine::createWithInit<Self>(); }
    static engine::Scene* scene() { return sceneOf<Self>(); }

    // A scene that goes while its reels turn has that spin paid first: should the spin's experience reach a
    // level, the level's reward is paid with the scene, as a level-up not yet shown is (~GameEx).
    ~MachineScene() override
    {
        if (slotMachine == nullptr || dataCenter == nullptr) {
            return;
        }
        const int level = dataCenter->getLevel();
        slotMachine->settleUnpresentedSpin();
        if (dataCenter->getLevel() != level) {
            levelUpPending = true;
        }
    }

    // The background covers the whole screen; the machine's own feature lies above it.
    void setupBg() override
    {
        engine::Sprite* background = Util::create(Row::background, false);
        background->setPosition(480.0f, 320.0f);
        background->setScale(Util::scale());
        addChild(background);
        self()._setupFeature();
    }

    void setupSlots() override
    {
        slotMachine = Machine::create();
        slotMachine->observer = this;
        slotMachine->setPosition(0.0f, 0.0f);
        addChild(slotMachine);
        machineId = Row::machineId;
    }

    // The spin sound and the feature's step follow every spin that started, of any mode.
    int onSpin(int mode) override
    {
        const int64_t perLineBet = dataCenter->getBet(betIndex) / getBetLines();
        const int result = slotMachine->spin(perLineBet, mode);
        if (result == vornhalt::slots::kSpinStarted || result == vornhalt::slots::kSpinStartedWithoutBooster) {
            Util::playEffect(Row::spinSound, false);
            self()._onSpinStarted();
        }
        return result;
    }

    void onChangeBet() override { slotMachine->updateExp(); }

    int getBetLines() override { return 50; }

    void onBonus(std::vector<SlotCell>) override { onBonus(); }

    // The bonus game comes over the scene at once, during the presentation of the spin that brought it,
    // with that spin's bet; the scene waits below it and goes on when it pops.
    void onBonus() override
    {
        if constexpr (HasBonusScene<Row>) {
            Util::playEffect("qv/sfx/bonus_voice", false);
            engine::Director::getInstance()->pushScene(Row::bonusGame(stakedBetIndex()));
        }
    }

    // What a machine without a feature of its own adds: nothing. A machine scene hides these with its own.
    void _setupFeature() {}
    void _onSpinStarted() {}

    // A child of this layer, kept by the scene graph.
    Machine* slotMachine = nullptr;

protected:
    MachineScene() = default;

private:
    Self& self() { return static_cast<Self&>(*this); }
};
