/*
 * Decides from two stored settings whether to prompt, builds the prompt under a given parent and
 * writes the player's answer back to the same store. openIfDue is the way in: it checks, creates
 * and attaches, in that order. Both answers flush the store at once, and what they write is what
 * the next isDue reads.
 */
#include "RateDialogEx.h"

#include "Util.h"
#include "bridge/SendMessageWithParams.h"

#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"

#include <algorithm>

namespace {

const char* const kCounterKey = "rate_counter";
const char* const kRatedKey = "rate_bool";
// Launches counted before the prompt shows.
constexpr int kLaunchesBeforePrompt = 6;
const char* const kButtonSound = "qv/sfx/button";

engine::SettingsStore* settings()
{
    return engine::SettingsStore::getInstance();
}

}  // namespace

RateDialogEx* RateDialogEx::create()
{
    return engine::createWithInit<RateDialogEx>();
}

// Missing keys read as 0 and false, so an empty store is not due. A count of 5 gives false and 6
// gives true, unless the rated flag is set, which outweighs any count.
bool RateDialogEx::isDue()
{
    return settings()->getIntegerForKey(kCounterKey, 0) >= kLaunchesBeforePrompt &&
           !settings()->getBoolForKey(kRatedKey, false);
}

bool RateDialogEx::isOpenIn(const engine::Node* parent)
{
    const auto& children = parent->getChildren();
    // Looks at direct children only; a dialog deeper in the tree does not count.
    return std::any_of(children.begin(), children.end(),
                       [](const engine::Node* child) { return dynamic_cast<const RateDialogEx*>(child) != nullptr; });
}

RateDialogEx* RateDialogEx::openIfDue(engine::Node* parent, int zOrder)
{
    // The null test must stay first, since isOpenIn reads the children of parent without a test of
    // its own.
    if (parent == nullptr || !isDue() || isOpenIn(parent)) {
        return nullptr;
    }
    RateDialogEx* dialog = create();
    parent->addChild(dialog, zOrder);
    return dialog;
}

bool RateDialogEx::init()
{
    if (!_initShape()) {
        return false;
    }
    engine::Sprite* background = Util::create("qv/gfx/img_rate_bg.png", false);
    background->setPosition(470.0f, 399.5f);
    content->addChild(background);
    engine::Menu* menu = _addFilteredMenu();

    engine::MenuItemSprite* noThanks =
        Util::cretaeMenuItem(this, "qv/gfx/btn_nothanks.png", &RateDialogEx::menuNoThanks, false);
    noThanks->setPosition(332.5f, 300.0f);
    menu->addChild(noThanks);
    engine::MenuItemSprite* rateIt =
        Util::cretaeMenuItem(this, "qv/gfx/btn_rateit.png", &RateDialogEx::menuRateIt, false);
    rateIt->setPosition(595.5f, 300.0f);
    menu->addChild(rateIt);

    _dropIn();
    return true;
}

void RateDialogEx::menuRateIt(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    SendMessageWithParams("goAppStore");
    // The count stays as it is, since the flag alone keeps isDue false.
    settings()->setBoolForKey(kRatedKey, true);
    settings()->flush();
}

void RateDialogEx::menuNoThanks(engine::Ref* sender)
{
    menuClose(sender);
}

void RateDialogEx::menuClose(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    settings()->setIntegerForKey(kCounterKey, 0);
    settings()->flush();
    _slideOutAndRemove();
}
