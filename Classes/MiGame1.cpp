/*
 * Keeps a list of eggs that step down a column of plates, one slot for each updateBonus(), and
 * pays for those a bonus breaks. Sprites are drawn from the list: updateBonus() moves the eggs,
 * may add one, then replaces the sprites, while onBonus() finds eggs by row and their sprites by
 * tag. Chips are credited inside onBonus(); the delegate hears the amount later through the
 * scheduled _bonusCoins(), which reads the same coins field.
 */
#include "MiGame1.h"

#include "DataCenter.h"
#include "Util.h"
#include "utils/comp/CCEggCoins.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/log.h"
#include "engine/sprite.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kColumnX = 70.5f;
constexpr float kTopPlateY = 504.0f;
constexpr float kPlateStepY = 110.0f;
constexpr float kEggAbovePlate = 5.0f;
constexpr float kAboveColumnY = 640.0f;
constexpr float kBelowScreenY = -64.0f;
constexpr float kFarBelowScreenY = -256.0f;

// A new egg turns up on one spin in six.
constexpr long kNewEggChance = 6;
constexpr long kNewEggDraw = 1;

// An egg lands with two smaller bounces.
constexpr float kJumpTime = 0.3f;
constexpr float kJumpHeight = 40.0f;

constexpr float kBreakTime = 0.3f;
constexpr float kBreakScale = 3.0f;

engine::ActionInterval* landOn(const engine::Vec2& point)
{
    return engine::Sequence::create(engine::JumpTo::create(kJumpTime, point, kJumpHeight, 1),
                                    engine::JumpTo::create(kJumpTime / 2.0f, point, kJumpHeight / 2.0f, 1),
                                    engine::JumpTo::create(kJumpTime / 4.0f, point, kJumpHeight / 4.0f, 1));
}

}  // namespace

MiGame1* MiGame1::create()
{
    return engine::createWith<MiGame1>([](MiGame1& game) { return game.init(); });
}

bool MiGame1::init()
{
    if (!Layer::init()) {
        return false;
    }
    delegate = nullptr;
    for (int k = 0; k <= Egg::kLastVisibleSlot; ++k) {
        engine::Sprite* plate = Util::create("qv/gfx/fire_egg_bg.png", false);
        plate->setPosition(kColumnX, kTopPlateY - kPlateStepY * static_cast<float>(k));
        addChild(plate);
        // Slots start at kFirstSlot, which is -1, so the index is slot + 1: slot 0 gets (70.5,
        // 509) at index 1, and slot 3 gets (70.5, 179) at index 4.
        slotPoints[static_cast<std::size_t>(k - kFirstSlot)] = plate->getPosition() + engine::Vec2(0.0f, kEggAbovePlate);
    }
    slotPoints[static_cast<std::size_t>(Egg::kNewEggFrom - kFirstSlot)] = engine::Vec2(kColumnX, kAboveColumnY);
    slotPoints[static_cast<std::size_t>(4 - kFirstSlot)] = engine::Vec2(kColumnX, kBelowScreenY);
    slotPoints[static_cast<std::size_t>(5 - kFirstSlot)] = engine::Vec2(kColumnX, kFarBelowScreenY);
    return true;
}

engine::Vec2 MiGame1::slotPoint(int slot) const
{
    // A slot out of range is pulled to the nearest end instead of indexing past the array: 7 gives
    // the point of slot 5.
    return slotPoints[static_cast<std::size_t>(std::clamp(slot, kFirstSlot, kLastSlot) - kFirstSlot)];
}

void MiGame1::updateBonus()
{
    // Moving comes before dropping, so that a new egg is not pushed on in the spin that brings it;
    // showing comes last because it draws the finished list.
    _moveEggs();
    _dropNewEgg();
    _showEggs();
}

void MiGame1::_moveEggs()
{
    // An egg stays listed for two moves past the last plate. From slot 3 it goes to from 3, slot
    // 4, then to from 4, slot 5, and the next move erases it because 4 is greater than 3.
    std::erase_if(eggs, [](const Egg& egg) { return egg.from > Egg::kLastVisibleSlot; });
    for (Egg& egg : eggs) {
        egg.from = egg.slot;
        egg.slot += 1;
    }
}

void MiGame1::_dropNewEgg()
{
    if (lrand48() % kNewEggChance != kNewEggDraw) {
        return;
    }
    const std::vector<EGG_TYPE> types = Egg::allTypes();
    // The type is drawn first, then one of that type's values, so a value's odds depend on how
    // many its type has. Both lists need at least one entry, or the remainder divides by zero.
    const EGG_TYPE type = types[static_cast<std::size_t>(lrand48() % static_cast<long>(types.size()))];
    const std::vector<int> values = Egg::allowedValues(type);
    const int value = values[static_cast<std::size_t>(lrand48() % static_cast<long>(values.size()))];
    eggs.emplace_back(type, value);
}

void MiGame1::_showEggs()
{
    for (int slot = 0; slot <= Egg::kLastVisibleSlot; ++slot) {
        // Clears the visible slots only; sprites bound for slot 4 or 5 remove themselves after
        // landing.
        removeChildByTag(kEggTag + slot);
    }
    for (const Egg& egg : eggs) {
        CCEggCoins* sprite = CCEggCoins::create(egg.value);
        sprite->setPosition(slotPoint(egg.from));
        addChild(sprite, 0, kEggTag + egg.slot);
        engine::FiniteTimeAction* afterLanding =
            egg.slot <= Egg::kLastVisibleSlot
                ? static_cast<engine::FiniteTimeAction*>(engine::CallFunc::create([this] { _playDropSound(); }))
                : engine::RemoveSelf::create();
        sprite->runAction(engine::Sequence::create(landOn(slotPoint(egg.slot)), afterLanding));
    }
}

void MiGame1::onBonus(std::vector<SlotCell> cells)
{
    engine::log("++++on bonus++++");
    freeSpins = 0;
    coins = 0;
    wildCells.clear();
    for (const SlotCell& cell : cells) {
        engine::log("bonus cell, row:%d, col:%d", cell.row, cell.col);
        for (auto egg = eggs.begin(); egg != eggs.end();) {
            if (egg->slot != cell.row) {
                ++egg;
                continue;
            }
            // Copied first, since erase() destroys the element that _breakEgg() and the sum still
            // need. Once erased, the egg cannot pay again if two cells share a row.
            const Egg broken = *egg;
            egg = eggs.erase(egg);
            _breakEgg(broken);
            coins += broken.value;
        }
    }
    // Credited before the delegate is looked at, so the chips are paid even when no scene listens.
    DataCenter::sharedCenter()->addChips(coins);
    if (delegate == nullptr) {
        return;
    }
    if (coins != 0) {
        Util::playEffect("qv/sfx/coins_get2", false);
        coinsPending = true;
        scheduleOnce(&MiGame1::_bonusCoins, 0.0f);
    }
}

void MiGame1::_breakEgg(const Egg& egg)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(getChildByTag(kEggTag + egg.slot));
    // Every egg beside the window has had its sprite since the last move; the egg pays even without one.
    ENGINE_ASSERT(sprite != nullptr, "bonus sprite is null");
    if (sprite != nullptr) {
        sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
        sprite->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(kBreakTime, kBreakScale), engine::FadeTo::create(kBreakTime, 0)),
            engine::CallFunc::create([this] { _playLuckSound(); }), engine::RemoveSelf::create()));
    }
    engine::log("bonus:%s", egg.texture().c_str());
}

void MiGame1::_playDropSound()
{
    Util::playEffect("qv/sfx/ci_drop", false);
}

void MiGame1::_playLuckSound()
{
    Util::playEffect("qv/sfx/egg_dimiss", false);
}

void MiGame1::_bonusCoins(float)
{
    if (!coinsPending || delegate == nullptr) {
        return;
    }
    // Cleared before the call, so a second scheduled run finds nothing to report.
    coinsPending = false;
    delegate->migameAddCoins(coins);
}

void MiGame1::_bonusFS(float)
{
    if (delegate != nullptr) {
        delegate->migameFreeSpin(freeSpins);
    }
}

void MiGame1::_bonusWild(float)
{
    if (delegate != nullptr) {
        delegate->migameWild(wildCells);
    }
}
