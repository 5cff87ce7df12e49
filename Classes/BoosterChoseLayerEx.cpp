/*
 * Shows a column of booster buttons and keeps the shared win multiplier in step with them. init
 * builds the buttons from parallel lists of multipliers and images, and each button carries its
 * multiplier as a boxed integer. A tap on a normal button activates its booster and turns it into
 * a cancel button; a tap on cancel resets the multiplier and folds the panel. Both write the
 * DataCenter first and then tell the delegate. dismiss is the single way out, reached from
 * cancelling and from a touch outside the buttons.
 */
#include "BoosterChoseLayerEx.h"

#include "DataCenter.h"
#include "StoreDialogEx.h"
#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/integer.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

#include <algorithm>
#include <iterator>

namespace {

// A multiplier of 1 leaves wins unchanged, and since no button has it, it stands for no active
// booster.
constexpr int kNoBooster = 1;
constexpr int kGemsPage = 2;
constexpr float kColumnX = 96.0f;
constexpr float kFirstBoosterY = 165.5f;
constexpr float kBoosterSpacing = 64.0f;
constexpr const char* kCancelImage = "qv/gfx/img_cancelboost.png";
const engine::Color3B kPressedTint(120, 120, 120);

// The multiplier a booster button carries; 0 for any other item.
int multiplierOf(const engine::MenuItemSprite* item)
{
    const auto* boxed = item != nullptr ? dynamic_cast<const engine::Integer*>(item->getUserObject()) : nullptr;
    return boxed != nullptr ? boxed->getValue() : 0;
}

// The button shows image, and a darker copy of it while pressed.
void showImage(engine::MenuItemSprite* item, const std::string& image)
{
    // Two separate sprites are needed, because a node can have only one parent and the tint must
    // not reach the normal image.
    item->setNormalImage(Util::create(image, false));
    engine::Sprite* pressed = Util::create(image, false);
    pressed->setColor(kPressedTint);
    item->setSelectedImage(pressed);
}

void playButton()
{
    Util::playEffect("qv/sfx/button", false);
}

}  // namespace

BoosterChoseLayerEx* BoosterChoseLayerEx::create(int currentMultiplier)
{
    return engine::createWith<BoosterChoseLayerEx>([currentMultiplier](BoosterChoseLayerEx& panel) {
        // init compares this with each button's multiplier, so it has to be set first.
        panel.currentMultiplier = currentMultiplier;
        return panel.init();
    });
}

bool BoosterChoseLayerEx::init()
{
    if (!Layer::init()) {
        return false;
    }
    // Cleared during creation, so the creator has to set the delegate after create returns.
    delegate = nullptr;
    DialogModal* filter = DialogModal::create();
    addChild(filter);
    engine::Sprite* background = Util::create("qv/gfx/img_boost_bg.png", false);
    background->setPosition(kColumnX, 293.5f);
    addChild(background);
    menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    // The modal filter stops touches for what lies beneath; the menu has to be let through by name
    // or its buttons would be blocked too.
    filter->addAllow(menu);
    filter->setDialogDelegate(this);

    engine::MenuItemSprite* buy =
        Util::cretaeMenuItem(this, "qv/gfx/btn_buybooster.png", &BoosterChoseLayerEx::menuBuy, false);
    buy->setPosition(kColumnX, 427.5f);
    menu->addChild(buy);

    // multipliers, boosterImages and boosterItems share one index: 5 is at index 2, with the 5x
    // image and the third button. A new booster needs an entry in both lists, at the same
    // position.
    multipliers = {2, 3, 5, 10};
    boosterImages = {"qv/gfx/btn_2x.png", "qv/gfx/btn_3x.png", "qv/gfx/btn_5x.png", "qv/gfx/btn_10x.png"};
    for (std::size_t i = 0; i < multipliers.size(); ++i) {
        engine::MenuItemSprite* item =
            Util::cretaeMenuItem(this, boosterImages[i], &BoosterChoseLayerEx::menuChoseBooster, false);
        item->setUserObject(engine::Integer::create(multipliers[i]));
        menu->addChild(item);
        item->setPosition(kColumnX, kFirstBoosterY + kBoosterSpacing * static_cast<float>(i));
        if (multipliers[i] == currentMultiplier) {
            change2Cancel(item);
        }
        boosterItems.push_back(item);
    }
    // Starts folded flat, so nothing shows until show stretches it to 1.1 and settles it at 1
    // within 0.25 s.
    setScaleY(0.0f);
    return true;
}

void BoosterChoseLayerEx::show()
{
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.0f, 1.1f),
                                       engine::ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

void BoosterChoseLayerEx::dismiss()
{
    if (folding) {
        return;
    }
    folding = true;
    // The panel stays in the scene for the 0.25 s of the fold, so its buttons are shut off first.
    menu->setEnabled(false);
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f, 1.1f),
                                       engine::ScaleTo::create(0.15f, 1.0f, 0.0f), engine::RemoveSelf::create()));
}

void BoosterChoseLayerEx::change2Cancel(engine::MenuItemSprite* item)
{
    showImage(item, kCancelImage);
    // The look and the callback change together; with only the image changed, a tap would activate
    // the booster again instead of cancelling it.
    item->setCallback(engine::menuHandler(this, &BoosterChoseLayerEx::menuCancelBooster));
}

void BoosterChoseLayerEx::change2Normal(engine::MenuItemSprite* item)
{
    // An item without a boxed multiplier reads as 0, which is not in the list, so it is left as it
    // is.
    const auto found = std::find(multipliers.begin(), multipliers.end(), multiplierOf(item));
    if (found == multipliers.end()) {
        return;
    }
    showImage(item, boosterImages[static_cast<std::size_t>(std::distance(multipliers.begin(), found))]);
    item->setCallback(engine::menuHandler(this, &BoosterChoseLayerEx::menuChoseBooster));
}

void BoosterChoseLayerEx::menuChoseBooster(engine::MenuItemSprite* sender)
{
    DataCenter* data = DataCenter::sharedCenter();
    // Read before it is overwritten, because the button of the old booster is looked up by it
    // further down. Going from 2 to 5 turns the 5x button into cancel and the 2x button back to
    // normal.
    const int previous = data->boostMultiplier;
    const int chosen = multiplierOf(sender);
    data->boostMultiplier = chosen;
    change2Cancel(sender);
    playButton();
    if (delegate != nullptr) {
        // The new multiplier is already stored, so the delegate can read it from the DataCenter.
        // The panel is still used after this call and must outlive it.
        delegate->onUseBoost(chosen);
    }
    const auto found = std::find(multipliers.begin(), multipliers.end(), previous);
    // With no booster active before, previous is 1 and no button needs restoring.
    if (found != multipliers.end()) {
        change2Normal(boosterItems[static_cast<std::size_t>(std::distance(multipliers.begin(), found))]);
    }
}

void BoosterChoseLayerEx::menuCancelBooster(engine::Ref*)
{
    DataCenter::sharedCenter()->boostMultiplier = kNoBooster;
    // Only starts the fold; removal comes at the end of the animation, so the panel is still there
    // for the delegate call below.
    dismiss();
    playButton();
    if (delegate != nullptr) {
        delegate->onCancelBoost();
    }
}

void BoosterChoseLayerEx::menuBuy(engine::Ref*)
{
    playButton();
    // A child of the panel, so it is removed along with it.
    addChild(StoreDialogEx::create(kGemsPage));
}

void BoosterChoseLayerEx::onNoTouches()
{
    dismiss();
}

void BoosterChoseLayerEx::onDismiss() {}
