// MiGame1: machine 1's egg column beside the reel window. Now and then a spin drops a coin egg into the top
// slot; every spin moves the eggs one slot down until they fall out below; a bonus symbol in a row breaks the
// egg beside it and credits its chips, and the delegate shows the effect.
#pragma once

#include "Egg.h"
#include "MiGameDelegate1.h"
#include "slots/SlotCell.h"

#include "engine/geometry.h"
#include "engine/layer.h"

#include <array>
#include <cstdint>
#include <vector>

class MiGame1 : public engine::Layer {
public:
    // The egg sprite of slot k is the child tagged kEggTag + k.
    static constexpr int kEggTag = 100;

    static MiGame1* create();

    // The four slot plates and the slot points; no eggs, no delegate.
    bool init() override;

    // Once per started spin: the eggs move down a slot, maybe a new egg drops in, and the column is shown anew.
    void updateBonus();
    // The bonus cells of a spin's result: the eggs beside their rows break, their chips are credited at once,
    // and the delegate hears of them in the next frame.
    void onBonus(std::vector<SlotCell> cells);

    void _playDropSound();
    void _playLuckSound();
    void _bonusCoins(float dt);
    void _bonusFS(float dt);
    void _bonusWild(float dt);

    // Where an egg in slot (-1 to 5) is shown, in the machine scene's layout.
    engine::Vec2 slotPoint(int slot) const;
    const std::vector<Egg>& getEggs() const { return eggs; }
    int64_t getCoins() const { return coins; }

    // Not owned; the scene sets itself here after create().
    MiGameDelegate1* delegate = nullptr;

private:
    static constexpr int kFirstSlot = Egg::kNewEggFrom;
    static constexpr int kLastSlot = 5;

    void _moveEggs();
    void _dropNewEgg();
    void _showEggs();
    void _breakEgg(const Egg& egg);

    std::vector<Egg> eggs;
    int freeSpins = 0;
    int64_t coins = 0;
    std::vector<SlotCell> wildCells;
    // The chips of the last bonus wait for the delegate until the next frame, and go to it once.
    bool coinsPending = false;
    std::array<engine::Vec2, kLastSlot - kFirstSlot + 1> slotPoints{};
};
