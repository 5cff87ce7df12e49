// Egg: one egg of machine 1's egg column, with its kind, its worth and where it is in the column; and the
// tables of what an egg may be for the player's level.
#pragma once

#include <string>
#include <vector>

enum EGG_TYPE : int {
    EGG_TYPE_NONE = 0,
    EGG_TYPE_COINS = 1,
    EGG_TYPE_FREE_SPINS = 2,
};

struct Egg {
    // Slots 0 to 3 are beside the window rows, 0 at the top; 4 and 5 lie below the screen.
    static constexpr int kNewEggFrom = -1;
    static constexpr int kLastVisibleSlot = 3;

    Egg(EGG_TYPE eggType, int eggValue) : type(eggType), value(eggValue) {}

    // The kinds a new egg is drawn from: coins only, once for each value a coin egg may carry, so a uniform
    // draw over the list is a coin egg every time.
    static std::vector<EGG_TYPE> allTypes();
    // The values an egg of that kind may carry at the player's current level.
    static std::vector<int> allowedValues(int type);

    // The picture name of the egg, "img_egg_" + its kind part + ".png"; named in the log when it breaks.
    std::string texture() const;

    EGG_TYPE type;
    // The slot it left on its last move; kNewEggFrom for a new egg, which drops in from above the column.
    int from = kNewEggFrom;
    int slot = 0;
    int value;
};
