// ReplacerScene: the machine scenes of machines 5 and 6, whose puzzle-wild and puzzle-middle pieces earn
// tokens that their spins spend: two counters at the left edge show the tokens held, and every piece
// reported flies into its counter.
#pragma once

#include "DataCenter.h"
#include "MachineScene.h"
#include "Replcacer.h"
#include "slots/FlyTargets.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"

template <class Self, MachineSceneRow Row>
class ReplacerScene : public MachineScene<Self, Row> {
public:
    static constexpr engine::Vec2 kWildCounterAt{65.0f, 404.5f};
    static constexpr float kFlightTime = 0.5f;

    // The middle counter, then the wild one, over the background; both show the stored tokens at once.
    void _setupFeature()
    {
        middleReplacer = Replcacer::create(Replcacer::kMiddleType);
        middleReplacer->setPosition(kReplacerMiddleTarget);
        this->addChild(middleReplacer);
        wildReplacer = Replcacer::create(Replcacer::kWildType);
        wildReplacer->setPosition(kWildCounterAt);
        updateReplacer();
        this->addChild(wildReplacer);
    }

    // The spin has just spent a token of each kind held.
    void _onSpinStarted() { updateReplacer(); }

    // The counts are handed over as their low 32 bits.
    void updateReplacer()
    {
        DataCenter* data = DataCenter::sharedCenter();
        middleReplacer->update2Value(static_cast<int>(data->getPuzzleMiddle()));
        wildReplacer->update2Value(static_cast<int>(data->getPuzzleWild()));
    }

    // The machine has credited every piece of the spin before the first report, so the first landing shows
    // the final counts.
    void onGetReplacePuzzle(engine::Vec2 from, int type) override
    {
        Util::playEffect("qv/sfx/pu_charged", false);
        engine::Sprite* piece = Util::create(Replcacer::pictureOf(type), false);
        piece->setPosition(from);
        this->addChild(piece);
        const engine::Vec2 target = type == Replcacer::kWildType ? kReplacerWildTarget : kReplacerMiddleTarget;
        piece->runAction(engine::Sequence::create(engine::MoveTo::create(kFlightTime, target),
                                                  engine::RemoveSelf::create(),
                                                  engine::CallFunc::create([this] { updateReplacer(); })));
    }

    // Children of this layer, kept by the scene graph.
    Replcacer* wildReplacer = nullptr;
    Replcacer* middleReplacer = nullptr;

protected:
    ReplacerScene() = default;
};
