// FireSweepScene: the machine scenes whose machine has the fire spin (machines 1 and 2). Every fire spin
// sweeps a fire trail across the reels while the whole scene shakes.
#pragma once

#include "MachineScene.h"
#include "utils/comp/CCShake.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/particle_system.h"

template <class Self, MachineSceneRow Row>
class FireSweepScene : public MachineScene<Self, Row> {
public:
    static constexpr engine::Vec2 kSweepStart{207.5f, 120.0f};
    static constexpr engine::Vec2 kSweepDistance{524.0f, 0.0f};
    static constexpr float kSweepTime = 1.2f;
    static constexpr float kShakeTime = 3.0f;
    static constexpr float kShakeStrength = 3.0f;

    // The fire trail lies above the machine layer, hidden until a fire spin.
    void setupSlots() override
    {
        MachineScene<Self, Row>::setupSlots();
        fireParticles = engine::ParticleSystem::create("qv/psx/fs.plist");
        fireParticles->setVisible(false);
        this->addChild(fireParticles);
    }

    // The sweep goes with the fire mode, whether or not the machine took the spin.
    int onSpin(int mode) override
    {
        const int result = MachineScene<Self, Row>::onSpin(mode);
        if (mode == GameEx::kStatusFire) {
            _onFireSpin();
        }
        return result;
    }

    // The trail keeps emitting as its file says; it is only shown, moved across and hidden.
    void _onFireSpin()
    {
        fireParticles->setPosition(kSweepStart);
        fireParticles->runAction(engine::Sequence::create(
            engine::Show::create(), engine::CallFunc::create([this] { _playSoundFireSpin(); }),
            engine::MoveBy::create(kSweepTime, kSweepDistance), engine::Hide::create()));
        this->runAction(CCShake::create(kShakeTime, kShakeStrength));
    }

    void _playSoundFireSpin() { Util::playEffect("qv/sfx/fire_spin", false); }

    // A child of this layer, kept by the scene graph.
    engine::ParticleSystem* fireParticles = nullptr;

protected:
    FireSweepScene() = default;
};
