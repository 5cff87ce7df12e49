// BoosterChoseLayerEx: the booster panel of a machine scene. A column of 2x, 3x, 5x and 10x buttons that
// sets the win multiplier of the next spins (the active one shows as cancel), and a button that opens the
// store's gems page; it unfolds upwards and folds away when a touch misses its buttons.
#pragma once

#include "BoosterChoseLayerDelegateEx.h"
#include "DialogModal.h"

#include "engine/layer.h"

#include <string>
#include <vector>

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

class BoosterChoseLayerEx : public engine::Layer, public DialogDelegate {
public:
    // Folded (vertical scale 0) until show(); the button of currentMultiplier shows as cancel.
    static BoosterChoseLayerEx* create(int currentMultiplier);

    bool init() override;

    void show();
    // Folds the panel and removes it; its buttons take no tap from the start of the fold. A second call
    // during the fold does nothing.
    void dismiss();
    void change2Cancel(engine::MenuItemSprite* item);
    // Nothing for a button whose multiplier is not a booster's.
    void change2Normal(engine::MenuItemSprite* item);

    void menuChoseBooster(engine::MenuItemSprite* sender);
    void menuCancelBooster(engine::Ref* sender);
    void menuBuy(engine::Ref* sender);

    void onNoTouches() override;
    void onDismiss() override;

    // Set by the creator; not owned.
    BoosterChoseLayerDelegateEx* delegate = nullptr;

private:
    int currentMultiplier = 1;
    // Children of the menu, in the order of multipliers.
    std::vector<engine::MenuItemSprite*> boosterItems;
    std::vector<int> multipliers;
    std::vector<std::string> boosterImages;
    // A child of the panel, kept by the scene graph.
    engine::Menu* menu = nullptr;
    bool folding = false;
};
