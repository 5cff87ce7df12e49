/*
 * Builds one bar for two layouts: every element is made in both, and a table of places then shows,
 * hides and positions it. The numbers come from DataCenter, which the bar reads afresh at each
 * update instead of keeping copies, so callers change the data first and then ask for the update.
 * The bar registers itself there as purchase observer in init and withdraws in its destructor. Its
 * buttons open dialogs as children of the bar or replace the whole scene.
 */
#include "Title.h"

#include "DataCenter.h"
#include "LobbyGrevo.h"
#include "OptionDialogEx.h"
#include "StoreDialogEx.h"
#include "Util.h"
#include "bridge/HostJson.h"
#include "bridge/NDKInfoObserverNode.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kChipsPage = 1;
// StoreDialogEx shows the chip page for 1 and the gem page for anything else, so 2 means gems.
constexpr int kGemsPage = 2;
constexpr int kGlowTag = 111;
// Both the bar's movement and the wait before its text changes use this time, which keeps the two
// in step.
constexpr float kBarTime = 0.3f;
constexpr const char* kBalanceFont = "qv/fnt/fnt12.fnt";
constexpr const char* kLevelFont = "qv/fnt/fnt11.fnt";
constexpr const char* kBadgeImage = "qv/gfx/img_level_tips.png";
constexpr const char* kSignStatus = "signStatus";

// Where an element stands in the lobby and in a machine scene; not shown where the layout has none.
struct Place {
    bool shown;
    engine::Vec2 at;
};
struct Placement {
    Place lobby;
    Place machine;
};

// The position is never read, because place skips it when shown is false.
constexpr Place kHidden{false, {}};
// Each entry holds the lobby place first, then the machine place: this button stands at x 283.5 in
// the lobby and at 394.5 in a machine scene.
constexpr Placement kAddChips{{true, {283.5f, 592.5f}}, {true, {394.5f, 592.5f}}};
constexpr Placement kAddGems{{true, {734.5f, 592.5f}}, kHidden};
constexpr Placement kOptions{{true, {884.0f, 593.5f}}, {true, {884.0f, 593.5f}}};
constexpr Placement kHome{kHidden, {true, {81.0f, 593.5f}}};
constexpr Placement kChips{{true, {152.5f, 592.0f}}, {true, {259.0f, 592.0f}}};
constexpr Placement kGems{{true, {627.5f, 594.0f}}, kHidden};
constexpr Placement kLevel{{true, {390.0f, 593.0f}}, {true, {596.0f, 593.0f}}};
constexpr Placement kExpBar{kHidden, {true, {661.0f, 593.0f}}};
constexpr Placement kExpPercent{kHidden, {true, {743.5f, 592.5f}}};
constexpr Placement kBadge{kHidden, {true, {664.5f, 604.5f}}};

// A hidden element keeps the place it was made at.
void place(engine::Node* node, const Placement& placement, bool inLobby)
{
    const Place& chosen = inLobby ? placement.lobby : placement.machine;
    node->setVisible(chosen.shown);
    if (chosen.shown) {
        node->setPosition(chosen.at);
    }
}

void playButton()
{
    Util::playEffect("qv/sfx/button", false);
}

}  // namespace

Title* Title::create(bool inLobby)
{
    return engine::createWith<Title>([inLobby](Title& bar) {
        // Set before init, which picks the background and all places by it.
        bar.inLobby = inLobby;
        bar.hudGemsLabel = nullptr;
        return bar.init();
    });
}

Title::~Title()
{
    // center is null until init has run, so a bar destroyed before that touches nothing.
    if (center != nullptr && center->purchaseObs == this) {
        center->purchaseObs = nullptr;
    }
}

bool Title::init()
{
    center = DataCenter::sharedCenter();
    // Takes the role over from whichever bar held it; the earlier bar's destructor then finds
    // another observer and leaves this one in place.
    center->purchaseObs = this;
    Layer::init();

    engine::Sprite* background =
        Util::create(inLobby ? "qv/gfx/img_bar_lobby.png" : "qv/gfx/img_bar_game.png", false);
    background->setPosition(480.0f, 593.5f);
    addChild(background);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    engine::MenuItemSprite* addChips = Util::cretaeMenuItem(this, "qv/gfx/btn_add.png", &Title::menuAddChips, false);
    menu->addChild(addChips);
    engine::MenuItemSprite* addGems = Util::cretaeMenuItem(this, "qv/gfx/btn_add.png", &Title::menuAddGems, false);
    menu->addChild(addGems);
    engine::MenuItemSprite* options = Util::cretaeMenuItem(this, "qv/gfx/btn_option.png", &Title::menuOptions, false);
    menu->addChild(options);
    engine::MenuItemSprite* home = Util::cretaeMenuItem(this, "qv/gfx/btn_home.png", &Title::menuHome, false);
    // The lobby hides this button and place then leaves its position alone, so it gets the machine
    // position here. The experience bar, its text and the badge are set up the same way.
    home->setPosition(81.0f, 593.5f);
    menu->addChild(home);

    // All three labels are made even where the layout hides them, so the update methods can use
    // them in either layout without a null test.
    gemsLabel = CCBMFontEx::create(center->getGems(), kBalanceFont, false);
    addChild(gemsLabel);
    levelLabel = CCBMFontEx::create(center->getLevel(), kLevelFont, false);
    addChild(levelLabel);
    chipsLabel = CCBMFontEx::create(center->getChips(), kBalanceFont, false);
    addChild(chipsLabel);

    expBar = engine::ProgressTimer::create(Util::create("qv/gfx/img_progress_bar.png", false));
    expBar->setType(engine::ProgressTimer::Type::BAR);
    expBar->setMidpoint({0.15f, 0.5f});
    // With the left edge as anchor, the x of 661 is where the bar begins.
    expBar->setAnchorPoint({0.0f, 0.5f});
    // Only the width follows the percentage; the height stays full.
    expBar->setBarChangeRate({1.0f, 0.0f});
    expBar->setPosition(661.0f, 593.0f);
    // Progress is a fraction and the timer takes percent: 0.25 becomes 25.
    expBar->setPercentage(center->getLevelProgress() * 100.0f);
    addChild(expBar);

    expPercentLabel = engine::Label::createWithBMFont("", kLevelFont, 0.0f, engine::TextHAlignment::LEFT);
    expPercentLabel->setPosition(743.5f, 592.5f);
    expPercentLabel->setScale(0.6f);
    addChild(expPercentLabel);
    // Fills the label made empty just above, so it must come after that label exists.
    updateProgress();

    levelTips = Util::create(kBadgeImage, false);
    levelTips->setPosition(664.5f, 604.5f);
    addChild(levelTips);

    // Placing comes last, when all the nodes exist, and overrides the positions set above for
    // those that are shown.
    place(addChips, kAddChips, inLobby);
    place(addGems, kAddGems, inLobby);
    place(options, kOptions, inLobby);
    place(home, kHome, inLobby);
    place(chipsLabel, kChips, inLobby);
    place(gemsLabel, kGems, inLobby);
    place(levelLabel, kLevel, inLobby);
    place(expBar, kExpBar, inLobby);
    place(expPercentLabel, kExpPercent, inLobby);
    place(levelTips, kBadge, inLobby);

    // Registered only while on stage, so a scene pushed over this one does not handle it.
    NDKInfoObserverNode* signStatus = NDKInfoObserverNode::create(kSignStatus);
    // The callbacks go on the node whose pointer they capture. Removal is by key, so it must be
    // the key the node was created with.
    signStatus->setRegister([signStatus] { DataCenter::sharedCenter()->addNON(signStatus); });
    signStatus->setUnregister([signStatus] { DataCenter::sharedCenter()->removeNON(signStatus->getKey()); });
    signStatus->setMessaging([](const Json::Value& params) {
        // Only a true status saves the player data and then flushes; otherwise the message has no
        // effect here.
        if (hostjson::readLenientBool(params, "status")) {
            DataCenter::sharedCenter()->awsSaveUserdata();
            DataCenter::sharedCenter()->wspFlush();
        }
    });
    addChild(signStatus);
    return true;
}

void Title::updateChipsAndGems()
{
    chipsLabel->update2Value(center->getChips(), true);
    gemsLabel->update2Value(center->getGems(), true);
    // This extra display follows the same gem balance, so it is updated together with the bar's
    // own label.
    if (hudGemsLabel != nullptr) {
        hudGemsLabel->update2Value(center->getGems(), true);
    }
}

bool Title::updateExp()
{
    expBar->runAction(engine::ProgressTo::create(kBarTime, center->getLevelProgress() * 100.0f));
    // The text reads the progress when the wait ends, not when it starts, so if more experience
    // arrives within the 0.3 s it already shows the newer value.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBarTime),
                                       engine::CallFunc::create([this] { updateProgress(); })));
    const int level = center->getLevel();
    // Compares with the number on the label, so the first call after a level change returns true
    // and the next one false. A lower level counts as a change too.
    if (static_cast<int>(levelLabel->getCurrent()) == level) {
        return false;
    }
    levelLabel->update2Value(level, false);
    return true;
}

void Title::breathTips()
{
    Util::breathOnce(this, kBadgeImage, levelTips->getPosition(), kGlowTag);
}

void Title::updateProgress()
{
    // A progress of 0.4567 becomes "45.7" and then "45.7%". The size passed to snprintf limits the
    // text to 31 characters and its end mark.
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.1f", center->getLevelProgress() * 100.0f);
    const std::string shown = std::string(text) + "%";
    if (expPercentLabel->getString() != shown) {
        expPercentLabel->setString(shown);
    }
}

void Title::purchaseSucc()
{
    Util::playEffect("qv/sfx/buy", false);
    // Only rereads the balances, so the purchase must be credited in DataCenter before this call.
    updateChipsAndGems();
}

void Title::menuAddChips(engine::Ref*)
{
    playButton();
    _openOverBar(StoreDialogEx::create(kChipsPage));
}

void Title::menuAddGems(engine::Ref*)
{
    playButton();
    _openOverBar(StoreDialogEx::create(kGemsPage));
}

void Title::menuOptions(engine::Ref*)
{
    playButton();
    _openOverBar(OptionDialogEx::create());
}

void Title::menuHome(engine::Ref*)
{
    playButton();
    // The lobby scene is built before the replacement starts, so its objects and this bar exist
    // side by side for a while.
    engine::Director::getInstance()->replaceScene(LobbyGrevo::scene());
}

void Title::_openOverBar(engine::Node* dialog)
{
    addChild(dialog);
    // A child's position counts from the bar, so the bar's own is taken off: with the bar at (0,
    // 20) the dialog goes to (0, -20), which adds up to (0, 0) in the parent.
    dialog->setPosition(-getPositionX(), -getPositionY());
}
