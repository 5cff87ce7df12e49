// SlotMachine: the machine layer of one machine scene. It owns the machine's math, shows the five reels on
// the machine's background, charges a spin, turns and stops the reels on a fixed timeline, then presents
// the result, credits it and reports to its observer.
#pragma once

#include "slots/SlotMachineObserver.h"
#include "slots/common/GameLine.h"
#include "slots/common/MachineView.h"
#include "slots/common/ReelGeometry.h"
#include "slots/common/ResultPresentation.h"
#include "slots/common/SlotItem.h"
#include "slots/common/SlotLogic.h"
#include "slots/common/SlotReel.h"
#include "slots/common/SpinCharge.h"
#include "slots/common/SpinTimeline.h"
#include "slots/common/ViewTables.h"

#include "DataCenter.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vornhalt::slots {

template <MachineView V>
class SlotMachine : public engine::Layer {
public:
    using Math = typename V::Math;
    using Item = SlotItem<V>;
    using Reel = SlotReel<V>;
    using Result = SpinResult<Math>;

    static SlotMachine* create() { return engine::createWithInit<SlotMachine>(); }

    // A spin charged but not yet presented is credited now (its chips and experience), without reports.
    ~SlotMachine() override { settleUnpresentedSpin(); }

    // Credits, once and without reports, the charged spin whose result is not presented yet, as the layer's
    // going does: for a scene that goes while the reels turn and counts that spin's experience before it
    // settles its own accounts. The spin's presentation is called off.
    void settleUnpresentedSpin()
    {
        if (spinning != 1) {
            return;
        }
        spinning = 0;
        unschedule(&SlotMachine::_stopCircle);
        unschedule(&SlotMachine::_showCircleSpinResult);
        creditUnpresentedSpin<V>(observer != nullptr, result, chargedMultiplier, stakedExpBonus);
    }

    bool init() override
    {
        logic.reset(SlotLogic<Math>::create());
        observer = nullptr;
        spinning = 0;
        Layer::init();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(kCircleSheet);
        frames->addSpriteFramesWithFile(V::symbolSheet);
        engine::Sprite* background = engine::Sprite::create(V::background);
        if (background->isEmpty()) {
            engine::log(">> no machine background %s, skipped", V::background);
        } else {
            background->setPosition(V::backgroundPosition);
            addChild(background);
        }
        for (const SymbolFrame& entry : V::frameNames) {
            ViewTables<V>::symbolFrames[entry.id] = entry.frame;
        }
        for (int i = 0; i < kReelCount; ++i) {
            Reel* view = Reel::create();
            view->reel = logic->reels[i];
            view->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
            view->setPosition(reelPosition(i));
            view->fill();
            addChild(view);
            view->column = i;
            reels.push_back(view);
        }
        animateLayer = engine::Layer::create();
        addChild(animateLayer);
        return true;
    }

    // 0 started, 1 busy, 2 chips short, 3 started without the booster (see SpinCode). A fire spin charges
    // nothing; on machines without one it is answered 0 and changes nothing.
    int spin(int64_t perLineBet, int type)
    {
        if (spinning == 1) {
            engine::log(">>>in spinning");
            return kSpinBusy;
        }
        if (type == kFireSpin) {
            if constexpr (V::hasFireSpin) {
                _beginSpin(type, perLineBet, DataCenter::sharedCenter()->boostMultiplier);
                _doSpinFire();
            }
            return kSpinStarted;
        }
        const SpinCharge charge = chargeSpin(perLineBet, type);
        if (charge.code == kSpinChipsShort) {
            return charge.code;
        }
        _beginSpin(type, perLineBet, charge.multiplier);
        _doSpin(kReelStartInterval);
        return charge.code;
    }

    // Every experience symbol in the window shows the experience of the current bet.
    void updateExp()
    {
        for (Item* item : _getSpecialSlotItemEx(V::expId)) {
            item->updateExp(DataCenter::sharedCenter()->getExpBonus());
        }
    }

    // The math draws the spin; reel i rises from interval x i and scrolls; the stop and the result follow.
    void _doSpin(float interval)
    {
        logic->spin(static_cast<int>(lineBet), logic->paylines(), logic->getLineCount(), &result, &spareLine,
                    spareCells, spinType == kFreeSpin);
        _logResult();
        float t = 0.0f;
        for (int i = 0; i < kReelCount; ++i) {
            Reel* view = reels[static_cast<std::size_t>(i)];
            view->window = result.window;
            view->reel.doubleRows = logic->reels[i].doubleRows;
            view->runAction(engine::Sequence::create(engine::DelayTime::create(t),
                                                     engine::MoveBy::create(kRiseTime, {0.0f, kRiseHeight}),
                                                     engine::CallFunc::create([view] { view->start(); })));
            t += interval;
        }
        scheduleOnce(&SlotMachine::_stopCircle, t + kStopAfterLastStart);
        scheduleOnce(&SlotMachine::_showCircleSpinResult, static_cast<float>(t + kResultAfterLastStart));
    }

    void _stopCircle(float /*dt*/)
    {
        for (int i = 0; i < kReelCount; ++i) {
            reels[static_cast<std::size_t>(i)]->test(kReelStopInterval * static_cast<float>(i));
        }
    }

    // Every window cell turns into fire under the reels' overlays; the reels stay, the window is evaluated.
    // A member template, as the reels' fire members are.
    template <class Fire = V>
        requires Fire::hasFireSpin
    void _doSpinFire()
    {
        for (int r = 0; r < kReelCount; ++r) {
            for (int row = 0; row < kRowCount; ++row) {
                logic->symbolReels[r].symbols[row] = Symbol<Math>(V::fireId, NORMAL);
            }
        }
        for (int i = 0; i < kReelCount; ++i) {
            Reel* view = reels[static_cast<std::size_t>(i)];
            view->runAction(engine::Sequence::create(
                engine::DelayTime::create(kFireOverlayInterval * static_cast<float>(i)),
                engine::CallFunc::create([view] { view->fillWithFire(); }), engine::DelayTime::create(kFireOverlayTime),
                engine::CallFunc::create([this] { _clearAnimateLayer(); }),
                engine::CallFunc::create([view] { view->unfillWithFire(); })));
        }
        logic->calcSpinResult(static_cast<int>(lineBet), logic->paylines(), logic->getLineCount(), &result,
                              &spareLine, spareCells, false);
        result.window.print();
        scheduleOnce(&SlotMachine::_showCircleSpinResult, kFireResultTime);
    }

    void _showCircleSpinResult(float /*dt*/)
    {
        spinning = 0;
        const float delay = presentResult<V>(
            observer, result, spinType, chargedMultiplier, stakedExpBonus,
            [this](int id) { return _getSpecialSlotItem(id); },
            [this](const engine::Vec2& at) { _popUpExperience(at); });
        runAction(engine::Sequence::create(engine::DelayTime::create(delay + kSpinOverPause),
                                           engine::CallFunc::create([this] { _onSpinOver(); })));
        if (result.totalPayout != 0) {
            _circleWinAnim();
        }
    }

    // One win-line step per outcome, all after the same wait, in outcome order.
    void _circleWinAnim()
    {
        animLineIndex = 0;
        for (std::size_t k = 0; k < result.outcomes.size(); ++k) {
            runAction(engine::Sequence::create(engine::DelayTime::create(kWinLineDelay),
                                               engine::CallFunc::create([this] { _animLine(); })));
        }
    }

    // A winning outcome replaces what the animate layer shows by its payline and a looping circle on each
    // cell of its run.
    void _animLine()
    {
        const std::size_t k = static_cast<std::size_t>(animLineIndex++);
        if (k >= result.outcomes.size()) {
            return;
        }
        const Outcome<Math> outcome = result.outcomes[k];
        if (!outcome.win) {
            return;
        }
        _clearAnimateLayer();
        GameLine<V>* line = GameLine<V>::create(logic->lines);
        animateLayer->addChild(line, kPaylineZ);
        engine::SpriteBatchNode* circles = engine::SpriteBatchNode::create(kCircleImage, kCircleCapacity);
        animateLayer->addChild(circles, kCirclesZ);
        const int id = logic->getLineId(outcome);
        if (id == -1) {
            engine::log("lid:-1, win:%d", outcome.win ? 1 : 0);
            return;
        }
        line->addShowLine(id);
        for (int r = 0; r < kReelCount; ++r) {
            if (outcome.looks.cells[r] != 1) {
                continue;
            }
            const int row = outcome.line.cells[r];
            engine::Sprite* circle = engine::Sprite::createWithSpriteFrameName(kCircleFirstFrame);
            circle->setPosition(reels[static_cast<std::size_t>(r)]->getItemPosition(kRowCount - 1 - row));
            circle->setScaleX(V::winCircleScale.x);
            circle->setScaleY(V::winCircleScale.y);
            circles->addChild(circle);
            circle->runAction(engine::RepeatForever::create(engine::Animate::create(_circleAnimation())));
        }
    }

    void _clearAnimateLayer() { animateLayer->removeAllChildren(); }

    void _onSpinOver()
    {
        if (observer == nullptr) {
            return;
        }
        switch (spinType) {
        case kNormalSpin: observer->onSpinOver(); break;
        case kAutoSpin: observer->onAutoSpinOver(); break;
        case kFreeSpin: observer->onFreeSpinOver(); break;
        case kFireSpin: observer->onFireSpinOver(); break;
        default: break;
        }
    }

    // The layout points of the window items showing id: reels left to right, bottom row first.
    std::vector<engine::Vec2> _getSpecialSlotItem(int id) const
    {
        std::vector<engine::Vec2> found;
        _forEachSpecialSlotItem(id, [&](const Reel& view, int k, Item*) { found.push_back(view.getItemPosition(k)); });
        return found;
    }

    // The same items themselves, in the same order.
    std::vector<Item*> _getSpecialSlotItemEx(int id) const
    {
        std::vector<Item*> found;
        _forEachSpecialSlotItem(id, [&](const Reel&, int, Item* item) { found.push_back(item); });
        return found;
    }

    // Not owned; every report is skipped while it is null.
    SlotMachineObserver* observer = nullptr;
    int animLineIndex = 0;
    // Children of the layer, reel 0 (leftmost) first.
    std::vector<Reel*> reels;
    // Above the reels: the win line, its circles and the experience pop-ups.
    engine::Layer* animateLayer = nullptr;
    std::unique_ptr<SlotLogic<Math>> logic;
    LineData spareLine;
    int spareCells[kReelCount] = {};
    Result result;
    int spinType = kNormalSpin;
    int64_t lineBet = 0;
    // 1 from an accepted spin until its result is presented.
    int spinning = 0;
    // The booster multiplier the current spin paid for; its win is multiplied by it.
    int chargedMultiplier = 1;
    // The experience of one experience symbol at the bet of the current spin, taken when it began: a bet
    // changed while the reels turn does not change what this spin's symbols give.
    int64_t stakedExpBonus = 0;

private:
    static constexpr const char* kCircleSheet = "qv/gfx/cicle.plist";
    static constexpr const char* kCircleImage = "qv/gfx/cicle.png";
    static constexpr const char* kCircleFirstFrame = "cicle0.png";
    static constexpr int kCircleFrames = 5;
    static constexpr float kCircleFrameTime = 0.06f;
    static constexpr std::size_t kCircleCapacity = 29;
    static constexpr int kPaylineZ = 2;
    static constexpr int kCirclesZ = 3;
    static constexpr float kPopUpScale = 1.2f;
    static constexpr float kPopUpTime = 0.3f;

    // The start of every accepted spin: the state of the new spin, the previous spin's marks and overlays
    // gone, and the layer's pending steps (spin over, win lines) cancelled.
    void _beginSpin(int type, int64_t perLineBet, int multiplier)
    {
        spinType = type;
        lineBet = perLineBet;
        chargedMultiplier = multiplier;
        stakedExpBonus = DataCenter::sharedCenter()->getExpBonus();
        spinning = 1;
        result.totalPayout = 0;
        result.winCounter = 0;
        _clearAnimateLayer();
        if constexpr (V::hasFireSpin) {
            for (Reel* view : reels) {
                view->container->removeChildByTag(kFireOverlayTag);
            }
        }
        stopAllActions();
    }

    void _logResult()
    {
        result.window.print();
        engine::log("exp:%d", result.exp);
        engine::log("bonus:%d", result.bonus);
        engine::log("scatter:%d", result.scatter);
        engine::log("puzzle:%d", result.puzzle);
        engine::log("diamond:%d", result.diamond);
        engine::log("chest:%d", result.chest);
        engine::log("fst:%d", result.fst);
    }

    void _popUpExperience(const engine::Vec2& at)
    {
        Item* popUp = Item::create(Symbol<Math>(V::expId, NORMAL));
        popUp->setPosition(at);
        animateLayer->addChild(popUp);
        popUp->runAction(engine::Sequence::create(engine::ScaleTo::create(kPopUpTime, kPopUpScale),
                                                  engine::ScaleTo::create(kPopUpTime, 1.0f),
                                                  engine::RemoveSelf::create()));
    }

    engine::Animation* _circleAnimation() const
    {
        engine::Animation* animation = engine::Animation::create();
        for (int frame = 0; frame < kCircleFrames; ++frame) {
            animation->addSpriteFrameWithName("cicle" + std::to_string(frame) + ".png");
        }
        animation->setDelayPerUnit(kCircleFrameTime);
        return animation;
    }

    // Calls visit(reel, k, item) for every window item showing id: reels left to right, bottom row (k = 0)
    // first.
    template <class Visit>
    void _forEachSpecialSlotItem(int id, Visit visit) const
    {
        for (const Reel* view : reels) {
            for (int k = 0; k < kRowCount; ++k) {
                Item* item = view->getItem(k);
                if (item != nullptr && item->getSymbol().id == id) {
                    visit(*view, k, item);
                }
            }
        }
    }
};

}  // namespace vornhalt::slots
