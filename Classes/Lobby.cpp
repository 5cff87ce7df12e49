/*
 * Builds the hub layer and runs its hourly bonus around one stored value, the time of the last
 * collection. _updateTimer compares that time with the clock on each tick; once the hour is over
 * makeBonusReady enables the button and stops the tick. menuBonus pays the chips, stores the new
 * time and starts the tick again. The tick and a ready button thus take turns, and code that
 * changes one must keep the other in step.
 */
#include "Lobby.h"

#include "DataCenter.h"
#include "JRDialog.h"
#include "RateDialogEx.h"
#include "Title.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Dialogs lie above the status bar, and the status bar above the bonus panel and the snow.
constexpr int kPanelZ = 99;
constexpr int kTitleZ = 100;
constexpr int kDialogZ = 101;
// In seconds; menuBonus also sends it to the host as the text "3600".
constexpr int64_t kBonusPeriod = 3600;
constexpr float kTick = 1.0f;
// The last level of the player data's table; past it the player data reports level 0.
constexpr int kTopLevel = 1000;
const char* const kLobbyFont = "qv/fnt/fnt3.fnt";
const engine::Vec2 kBonusPanelAt{480.5f, 75.5f};

DataCenter* center()
{
    return DataCenter::sharedCenter();
}

// Must count in seconds, since its differences are measured against kBonusPeriod.
int64_t now()
{
    return Util::sharedInstance()->getREALTIME();
}

void askForHomeAdvert()
{
    if (!center()->isNewInstaller()) {
        SendMessageWithParams("showCBADs", HostParams{{"cb", "Home Screen"}});
    }
}

// The countdown of the seconds left, "0H:MM:SS".
std::string countdownText(int64_t secondsLeft)
{
    // 3600 seconds give "01:00:00" and 3599 give "00:59:59"; the first zero is part of the format,
    // not of the number.
    const int64_t hours = secondsLeft / 3600;
    const int64_t minutes = secondsLeft % 3600 / 60;
    const int64_t seconds = secondsLeft % 3600 % 60;
    char text[48];
    std::snprintf(text, sizeof text, "0%lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

}  // namespace

int Lobby::lobbyLevel()
{
    const int level = center()->getLevel();
    return level == 0 ? kTopLevel : level;
}

bool Lobby::init()
{
    if (!Layer::init()) {
        return false;
    }
    setKeyboardEnabled(true);

    engine::ParticleSystem* snow = engine::ParticleSystem::create("qv/psx/snow.plist");
    snow->setPosition(Util::offsetX() + 320.0f, Util::offsetY() + 640.0f);
    addChild(snow, kPanelZ);

    title = Title::create(true);
    title->setPositionY(Util::offsetY());
    addChild(title, kTitleZ);

    coinBurst = engine::ParticleSystem::create("qv/psx/pq.plist");
    coinBurst->setPosition(kBonusPanelAt);
    // Keeps the burst quiet at entry; menuBonus sets it off with resetSystem.
    coinBurst->stopSystem();
    addChild(coinBurst, kPanelZ);

    engine::Sprite* panel = Util::create("qv/gfx/img_bonus_bg.png", false);
    panel->setPosition(kBonusPanelAt);
    addChild(panel, kPanelZ);

    bonusLabel = CCBMFontEx::create(0, kLobbyFont, false);
    bonusLabel->setPosition(415.0f, 97.5f);
    bonusLabel->update2Value(center()->getDailyBonus(lobbyLevel()), false);
    bonusLabel->setScale(0.8f);
    addChild(bonusLabel, kPanelZ);

    timerLabel = engine::Label::createWithBMFont("00:00:00", kLobbyFont, 0.0f, engine::TextHAlignment::LEFT);
    timerLabel->setPosition(543.0f, 97.0f);
    timerLabel->setScale(0.65f);
    addChild(timerLabel, kPanelZ);

    timerBar = engine::ProgressTimer::create(Util::create("qv/gfx/img_timer_bar.png", false));
    timerBar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate along x only make the bar grow from left to
    // right at full height.
    timerBar->setMidpoint({0.0f, 0.5f});
    timerBar->setAnchorPoint({0.0f, 0.5f});
    timerBar->setBarChangeRate({1.0f, 0.0f});
    timerBar->setPosition(397.0f, 82.0f);
    timerBar->setPercentage(0.0f);
    addChild(timerBar, kPanelZ);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, kPanelZ);
    bonusButton = Util::cretaeMenuItem(this, "qv/gfx/btn_bonus.png", &Lobby::menuBonus, false);
    bonusButton->setDisabledImage(Util::create("qv/gfx/btn_bonus_dis.png", false));
    bonusButton->setPosition(483.0f, 49.5f);
    // Stays off until a tick finds the bonus ready; init itself does not check the time.
    bonusButton->setEnabled(false);
    menu->addChild(bonusButton);

    schedule(&Lobby::_updateTimer, kTick);
    askForHomeAdvert();
    openEntryPrompts();
    return true;
}

void Lobby::openEntryPrompts()
{
    // Asked first because its result keeps a repeated offer from opening on top of the rate
    // prompt. The very first offer does not depend on it.
    const bool ratePromptAdded = RateDialogEx::openIfDue(this, kDialogZ) != nullptr;

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const int offer = store->getIntegerForKey("jr", 0);
    if (offer == 0) {
        return;
    }
    if (!store->getBoolForKey("has_show_jr", false)) {
        if (JRDialog* dialog = JRDialog::create(offer)) {
            addChild(dialog, kDialogZ);
            // Stored only after a dialog was really made, so a failed creation leaves the first
            // showing for the next entry.
            store->setBoolForKey("has_show_jr", true);
            store->flush();
        }
    } else if (!ratePromptAdded && lrand48() % 3 == 1) {
        // Later entries show the offer for one remainder out of three, so about every third time.
        if (JRDialog* dialog = JRDialog::create(offer)) {
            addChild(dialog, kDialogZ);
        }
    }
}

void Lobby::_updateTimer(float)
{
    bonusButton->setEnabled(false);
    const int64_t collectedAt = center()->getDaliyBonusTime();
    // Zero stands for no collection yet: the bar is full and the bonus ready without waiting.
    if (collectedAt == 0) {
        timerBar->setPercentage(100.0f);
        makeBonusReady();
        return;
    }
    const int64_t elapsed = now() - collectedAt;
    // 1800 seconds after a collection this is 0.5, so the bar stands at 50 and the label at
    // "00:30:00". A clock set back before the collection time gives a negative value, which is
    // held at 0.
    const float done = std::clamp(static_cast<float>(elapsed) / static_cast<float>(kBonusPeriod), 0.0f, 1.0f);
    timerBar->setPercentage(done * 100.0f);
    if (done >= 1.0f) {
        makeBonusReady();
        return;
    }
    const auto left = static_cast<int64_t>(static_cast<double>(kBonusPeriod) - static_cast<double>(elapsed));
    timerLabel->setString(countdownText(std::max<int64_t>(left, 0)));
}

void Lobby::makeBonusReady()
{
    bonusButton->setEnabled(true);
    bonusButton->runAction(Util::waveForEver(0.2f, 0.05f, 0.05f, 1.0f));
    // Without this the next tick would disable the button again and start a second wave action on
    // it.
    unschedule(&Lobby::_updateTimer);
}

void Lobby::menuBonus(engine::Ref*)
{
    // The button is live only while the bonus is ready; a second call in the same moment pays nothing.
    if (!bonusButton->isEnabled()) {
        return;
    }
    Util::playEffect("qv/sfx/button", false);
    Util::playEffect("qv/sfx/coins_get2", false);
    // Switched off before anything is paid, so that a repeated call stops at the check above.
    bonusButton->setEnabled(false);
    bonusButton->stopAllActions();
    // Read again at collection, so a level reached since init counts for the amount paid.
    const int64_t bonus = center()->getDailyBonus(lobbyLevel());
    bonusLabel->update2Value(bonus, true);
    SendMessageWithParams("postNotification", HostParams{{"notify", std::to_string(kBonusPeriod)}});
    center()->addChips(bonus);
    // Must be stored before the tick starts again; with the old time the next tick would find the
    // hour over and offer the bonus once more.
    center()->setDaliyBonusTime(now());
    schedule(&Lobby::_updateTimer, kTick);
    // Follows addChips, so that the status bar is refreshed with the bonus already credited.
    title->updateChipsAndGems();
    coinBurst->resetSystem();
    askForHomeAdvert();
}

void Lobby::onKeyReleased(engine::KeyCode keyCode, engine::Event*)
{
    engine::log(">>onKeyReleased:%d", static_cast<int>(keyCode));
    if (keyCode == engine::KeyCode::BACK) {
        center()->awsShutdown();
        engine::Director::getInstance()->end();
    }
}

void Lobby::onExit()
{
    Util::stopBackMusic();
    Layer::onExit();
}
