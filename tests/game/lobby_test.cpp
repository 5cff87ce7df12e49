/*
 * These tests run the lobby scene without a display, from a store, a screen size and a wall clock
 * that they choose, and check what it shows, saves, plays and asks of its host. Most enter through
 * the fixture, which starts a stage from saved strings, sets the clock and then opens the scene,
 * because the lobby reads its state on entry. Two kinds of time are kept apart: stepping frames
 * drives animations and the once-a-second bonus tick, while the wall clock decides how much of the
 * bonus hour has passed. A test that wants a countdown to move therefore sets the clock first and
 * steps frames afterwards.
 */
#include "JRDialog.h"
#include "LoadingGame.h"
#include "LobbyGrevo.h"
#include "RateDialogEx.h"
#include "Title.h"
#include "Util.h"
#include "game/support/bonus_stage.h"
#include "game/support/front_stage.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCLayerPara.h"
#include "utils/comp/CCTipsLevel.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/integer.h"
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "engine/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

// Cards are counted from 0 in the tests but from 1 in the picture names, so card 0 is
// img_card2_1.png.
std::string cardImage(int card)
{
    return "qv/gfx/img_card2_" + std::to_string(card + 1) + ".png";
}

// Where a card's button or badge shows on the 960 x 640 screen while the strip is scrolled to that card.
Vec2 cardButtonOnScreen(int card)
{
    // This comes to (350, 214): the card's height on screen of 339, less 250, plus the sign's
    // height of 125 inside the card. The shifts below, 40 to the left for card 3 and 25 right and
    // 5 down for card 5, must stay equal to the sign positions that the card test expects, or taps
    // will miss.
    Vec2 point(350.0f, 339.0f - 250.0f + 125.0f);
    if (card == 3) {
        point.x -= 40.0f;
    } else if (card == 5) {
        point.x += 25.0f;
        point.y -= 5.0f;
    }
    return point;
}

class LobbyTest : public testsupport::FrontStage {
protected:
    // A new process whose store holds these strings, on a screen of this size, at the wall clock `now`;
    // then the lobby is entered.
    LobbyGrevo* enterLobby(const std::map<std::string, std::string>& saved, int64_t now = kNow,
                           const std::function<void()>& beforeEntry = {})
    {
        // The order matters: the stage is started first, then frame time and clock are set, and
        // beforeEntry runs last before the scene is built. Whatever it stores or seeds is
        // therefore in place when the lobby makes its decisions on entry.
        startStage(saved);
        headless::setFrameDt(kDt);
        setClock(now);
        if (beforeEntry) {
            beforeEntry();
        }
        enter(LobbyGrevo::scene());
        return running<LobbyGrevo>();
    }
    // The installed source reads the member at each call, so a later setClock takes effect without
    // touching the scene. Stepping frames does not move this clock.
    void setClock(int64_t now)
    {
        clock = now;
        engine::setWallClockSource([this] { return clock; });
    }
    static engine::Node* card(LobbyGrevo* lobby, int index)
    {
        const std::vector<engine::Node*> cards = showing(lobby, cardImage(index));
        // Null stands both for a card that is not showing and for one that shows more than once,
        // so a duplicate fails the caller's null check too.
        return cards.size() == 1 ? cards[0] : nullptr;
    }
    static CCLayerPara* scroller(LobbyGrevo* lobby) { return find<CCLayerPara>(lobby); }
    // Offsets are negative towards later cards. Cards stand 600 apart, so an offset of -1200
    // brings card 2 from x = 1550 to x = 350, where card 0 rests at offset 0. The frame stepped
    // afterwards lets the scene follow the new offset.
    static void scrollTo(LobbyGrevo* lobby, float offset)
    {
        scroller(lobby)->getTableView()->setContentOffset({offset, 0.0f});
        headless::step();
    }
    static std::vector<engine::AudioCall> audioCalls()
    {
        return engine::AudioEngine::getInstance()->getRecorder()->getCalls();
    }

    // Far more than an hour after the saved time of 1000 used below, so the bonus is due on entry
    // unless a test picks another clock.
    static constexpr int64_t kNow = 1800000000;
    int64_t clock = kNow;
};

// Experience points and the level they give, up to the top of the level table (which counts as 0).
struct LevelCase {
    const char* xp;
    int level;
    // How many of the ten cards must carry a button instead of a level badge.
    int openCards;
    int64_t bonus;
};
// The rows sit on both sides of the steps at which a card opens: 4999 points give level 4 and one
// card, 5000 give level 5 and two. Level 14 still has three cards and level 15 has four.
const LevelCase kLevels[] = {
    {"0", 1, 1, 300},           {"4999", 4, 1, 400},        {"5000", 5, 2, 400},      {"70000", 10, 3, 500},
    {"160000", 14, 3, 600},     {"180000", 15, 4, 600},     {"320000", 20, 5, 800},   {"500000", 24, 5, 1200},
    {"550000", 25, 6, 1600},    {"750000", 29, 6, 1600},    {"800000", 30, 7, 1600},  {"1000000", 34, 7, 1600},
    {"1100000", 35, 8, 1600},   {"9999999998", 1000, 8, 1600}, {"9999999999", 0, 8, 1600},
};

TEST_F(LobbyTest, TheCardsOpenByLevelAndTheTopLevelOpensThemAll)
{
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(std::string("xp ") + c.xp);
        LobbyGrevo* lobby = enterLobby({{"chips", "5000"}, {"exp", c.xp}});
        ASSERT_NE(lobby, nullptr);
        ASSERT_EQ(DataCenter::sharedCenter()->getLevel(), c.level);
        int open = 0;
        for (int index = 0; index < 10; ++index) {
            SCOPED_TRACE("card " + std::to_string(index + 1));
            engine::Node* shown = card(lobby, index);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getPosition(), Vec2(350.0f + 600.0f * static_cast<float>(index), 339.0f));
            auto* button = find<engine::MenuItemSprite>(shown);
            CCTipsLevel* badge = find<CCTipsLevel>(shown);
            // Card n opens at level 5 * n, so level 14 opens cards 0, 1 and 2 (levels 0, 5 and 10)
            // but not card 3, which needs 15. Level 0 is the top of the table and has to be let
            // through separately, since it would fail the comparison for every card after the
            // first. Cards 8 and 9 stay shut at any level.
            const bool opens = index < 8 && (c.level == 0 || c.level >= 5 * index);
            if (opens) {
                ++open;
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(badge, nullptr);
                // The button carries its card's number, counted from 0, as its user object. The
                // tap log and the loading scene count machines from 1.
                auto* number = dynamic_cast<engine::Integer*>(button->getUserObject());
                ASSERT_NE(number, nullptr);
                EXPECT_EQ(number->getValue(), index);
                EXPECT_EQ(showing(button, "qv/gfx/btn_card_status0.png").size(), 3u) << "normal, pressed, disabled";
            } else {
                EXPECT_EQ(button, nullptr);
                ASSERT_NE(badge, nullptr);
                // The last two cards have no level that would open them, and their badges hold -1
                // instead.
                EXPECT_EQ(badge->getLevel(), index < 8 ? 5 * index : -1);
            }
            const engine::Node* sign = opens ? static_cast<engine::Node*>(button) : badge;
            // Button and badge share one place, given in the card's own coordinates. Cards 3 and 5
            // differ by the same shifts as in cardButtonOnScreen: 220 - 40 = 180, and (220 + 25,
            // 125 - 5) = (245, 120).
            Vec2 expected(220.0f, 125.0f);
            if (index == 3) {
                expected.x = 180.0f;
            } else if (index == 5) {
                expected = Vec2(245.0f, 120.0f);
            }
            EXPECT_EQ(sign->getPosition(), expected);
        }
        // The count is compared with the table's own figure, so a mistake in the rule computed
        // above cannot agree with itself unnoticed.
        EXPECT_EQ(open, c.openCards);
        EXPECT_EQ(lobby->bonusLabel->getCurrent(), c.bonus);
    }
}

TEST_F(LobbyTest, ALevelBadgeShowsTheLevelAndThePadlockInTurnsAndAComingSoonSign)
{
    LobbyGrevo* lobby = enterLobby({{"chips", "5000"}});
    // Without saved experience the player is at level 1, and card 2 needs level 10. Its badge is
    // therefore locked and has "10" as its number.
    CCTipsLevel* locked = find<CCTipsLevel>(card(lobby, 2));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getFrameName(), "qv/gfx/img_tips_level_bg.png");
    ASSERT_EQ(locked->getChildrenCount(), 2u);
    auto* padlock = dynamic_cast<engine::Sprite*>(locked->getChildren()[0]);
    auto* unlockAt = dynamic_cast<engine::Sprite*>(locked->getChildren()[1]);
    ASSERT_NE(padlock, nullptr);
    ASSERT_NE(unlockAt, nullptr);
    EXPECT_EQ(padlock->getFrameName(), "qv/gfx/img_tips_level_locker.png");
    EXPECT_EQ(unlockAt->getFrameName(), "qv/gfx/img_tips_level_unlock.png");
    EXPECT_EQ(padlock->getPosition(), Vec2(88.5f, 82.5f));
    EXPECT_EQ(unlockAt->getPosition(), Vec2(88.5f, 82.5f));
    // The number is looked up below the unlock picture, not beside it, so it has to fade together
    // with that picture. The loop below compares the two opacities at each moment.
    auto* number = find<CCBMFontEx>(unlockAt);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "10");
    EXPECT_EQ(number->getPosition(), Vec2(98.0f, 44.5f));

    // Opacities expected at a number of seconds after the start. The unlock level fades out by 1
    // s, the padlock is full from 2 s to 5 s and gone by 6 s, and the level is back by 7 s and
    // stays until 10 s. The second round then repeats the first, with 12 s matching 2 s and 17 s
    // matching 7 s.
    struct Moment {
        double at;
        std::uint8_t padlock, unlockAt;
    };
    // One round of ten seconds, twice.
    const Moment moments[] = {{0.0, 0, 255},  {1.0, 0, 0},     {2.0, 255, 0},  {5.0, 255, 0},
                              {6.0, 0, 0},    {7.0, 0, 255},   {10.0, 0, 255}, {11.0, 0, 0},
                              {12.0, 255, 0}, {17.0, 0, 255}};
    const double start = headless::elapsed();
    for (const Moment& moment : moments) {
        // Each step is worked out from the common start and the time really elapsed, so rounding
        // to whole frames does not add up over the rows.
        stepSeconds(start + moment.at - headless::elapsed());
        // If a fade from 255 to 0 fills its whole second, 6 units of opacity are about 0.024 s,
        // which leaves room for frame rounding.
        EXPECT_NEAR(padlock->getOpacity(), moment.padlock, 6) << moment.at;
        EXPECT_NEAR(unlockAt->getOpacity(), moment.unlockAt, 6) << moment.at;
        EXPECT_EQ(number->getOpacity(), unlockAt->getOpacity()) << moment.at;
    }

    CCTipsLevel* comingSoon = find<CCTipsLevel>(card(lobby, 9));
    ASSERT_NE(comingSoon, nullptr);
    ASSERT_EQ(comingSoon->getChildrenCount(), 1u);
    EXPECT_EQ(showing(comingSoon, "qv/gfx/img_tips_level_coming.png").size(), 1u);
    EXPECT_EQ(comingSoon->getChildren()[0]->getPosition(), Vec2(88.5f, 82.5f));
}

TEST_F(LobbyTest, AnOpenCardOpensItsMachinesLoadingSceneAtOnceAndALockedOneDoesNothing)
{
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE("card " + std::to_string(index + 1));
        // 550000 points give level 25, which opens cards 0 to 5 (5 * 5 = 25) and leaves card 6
        // shut at 30. The lobby is entered anew for each card, because a tap on an open one leaves
        // it.
        LobbyGrevo* lobby = enterLobby({{"chips", "5000"}, {"exp", "550000"}});
        scrollTo(lobby, -600.0f * static_cast<float>(index));
        // Cleared after entry and scrolling, so that what is checked below can come only from the
        // tap.
        clearAudio();
        tapLayout(cardButtonOnScreen(index));
        headless::step();
        if (index <= 5) {
            EXPECT_TRUE(log.contains("tap game:" + std::to_string(index + 1)));
            LoadingGame* loading = running<LoadingGame>();
            ASSERT_NE(loading, nullptr);
            EXPECT_EQ(loading->getMachine(), index + 1);
            EXPECT_FALSE(headless::isTransitionRunning());
            // A depth of 1 shows that the loading scene took the lobby's place and was not pushed
            // on top of it.
            EXPECT_EQ(headless::sceneStackDepth(), 1u);
            EXPECT_TRUE(effectsPlayed().empty()) << "a card plays no sound";
        } else {
            EXPECT_EQ(running<LobbyGrevo>(), lobby);
            EXPECT_FALSE(log.contains("tap game:" + std::to_string(index + 1)));
        }
    }
}

TEST_F(LobbyTest, TheBonusTimerCountsAnHourFromTheLastCollection)
{
    constexpr int64_t t = 1700000000;
    // More than 2^32 = 4294967296, so a time squeezed into 32 bits anywhere between the store and
    // the countdown would give a different result.
    constexpr int64_t beyond32Bits = 5000000000;
    struct Case {
        const char* what;
        int64_t collectedAt;
        int64_t now;
        bool ready;
        float bar;
        const char* countdown;
    };
    // The bar is the share of 3600 s that has passed and the countdown is what remains: after 1800
    // s they are 50 and 00:30:00. With the clock set back 7200 s the remainder grows to 3600 +
    // 7200 = 10800 s, shown as 03:00:00, while the bar stops at 0 instead of going negative. From
    // 3600 s on, the bonus is ready and the bar stays at 100.
    const Case cases[] = {
        {"never collected", 0, t, true, 100.0f, "00:00:00"},
        {"just collected", t, t, false, 0.0f, "01:00:00"},
        {"ten seconds on", t, t + 10, false, 100.0f * 10 / 3600, "00:59:50"},
        {"half an hour on", t, t + 1800, false, 50.0f, "00:30:00"},
        {"one second left", t, t + 3599, false, 100.0f * 3599 / 3600, "00:00:01"},
        {"an hour on", t, t + 3600, true, 100.0f, "00:00:00"},
        {"days on", t, t + 400000, true, 100.0f, "00:00:00"},
        {"the clock two hours back", t, t - 7200, false, 0.0f, "03:00:00"},
        {"a time past 32 bits", beyond32Bits, beyond32Bits + 61, false, 100.0f * 61 / 3600, "00:58:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbyGrevo* lobby = enterLobby({{"chips", "5000"}, {"time", std::to_string(c.collectedAt)}}, c.now);
        // Entry itself computes nothing: even a bonus long due shows a disabled button, an empty
        // bar and zeros until the first tick.
        EXPECT_FALSE(lobby->bonusButton->isEnabled()) << "counting at entry";
        EXPECT_EQ(lobby->timerBar->getPercentage(), 0.0f);
        EXPECT_EQ(lobby->timerLabel->getString(), "00:00:00");

        // All three signs are watched because no single one changes in every case. A ready bonus
        // leaves the text at zeros, and one just collected changes nothing but the text.
        const double tick = secondsUntil([lobby] {
            return lobby->bonusButton->isEnabled() || lobby->timerLabel->getString() != "00:00:00" ||
                   lobby->timerBar->getPercentage() != 0.0f;
        }, 1.5);
        if (c.ready || std::string(c.countdown) != "00:00:00") {
            EXPECT_NEAR(tick, 1.0, kDt + 1e-6) << "the first tick comes a second after entry";
        }
        // Still well before a second tick, so the values below are those of the first.
        stepSeconds(0.1);
        EXPECT_EQ(lobby->bonusButton->isEnabled(), c.ready);
        EXPECT_NEAR(lobby->timerBar->getPercentage(), c.bar, 1e-3f);
        EXPECT_EQ(lobby->timerLabel->getString(), c.countdown);
        EXPECT_EQ(headless::runningActionCount(lobby->bonusButton), c.ready ? 1u : 0u) << "the pulse";
        const auto keys = headless::scheduledKeys(lobby);
        // The tick is recognised by the method it is scheduled with. It must go on while the bonus
        // is counting and be taken off the schedule once the bonus is ready.
        const bool ticking = std::find(keys.begin(), keys.end(), engine::ScheduleKey::of(&Lobby::_updateTimer)) !=
                             keys.end();
        EXPECT_EQ(ticking, !c.ready);
    }
}

TEST_F(LobbyTest, TheCountdownRunsDownToTheSecondTheBonusIsReady)
{
    constexpr int64_t t = 1700000000;
    // 3597 s of the hour have passed, so the first tick, stepped next, finds three seconds left.
    // The clock then advances to 3598 and 3599 in the loop and reaches 3600 after it.
    LobbyGrevo* lobby = enterLobby({{"chips", "5000"}, {"time", std::to_string(t)}}, t + 3597);
    stepSeconds(1.0);
    for (const char* expected : {"00:00:02", "00:00:01"}) {
        // The clock goes first, because the tick that fires during the step reads it.
        setClock(clock + 1);
        stepSeconds(1.0);
        EXPECT_EQ(lobby->timerLabel->getString(), expected);
        EXPECT_FALSE(lobby->bonusButton->isEnabled());
    }
    setClock(clock + 1);
    stepSeconds(1.0);
    EXPECT_TRUE(lobby->bonusButton->isEnabled());
    EXPECT_EQ(lobby->timerLabel->getString(), "00:00:01") << "the countdown is left as it was";
    EXPECT_EQ(lobby->timerBar->getPercentage(), 100.0f);
}

TEST_F(LobbyTest, TheBonusIsCreditedOnceWhenCollectedAndTheNextHourBegins)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> saved;
        int64_t bonus;
        // Whether the host is asked for an advert, at entry and again at the collection. With an
        // empty store it is asked at neither.
        bool advertAsked;
    };
    const Case cases[] = {
        {"a player of level 1", {{"chips", "5000"}, {"time", "1000"}}, 300, true},
        {"a player at the top level", {{"chips", "5000"}, {"time", "1000"}, {"exp", "9999999999"}}, 1600, true},
        {"a fresh install", {}, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbyGrevo* lobby = enterLobby(c.saved);
        DataCenter* data = DataCenter::sharedCenter();
        // Read from the running game, because the fresh install has no saved chips to compute
        // from.
        const int64_t chipsBefore = data->getChips();
        EXPECT_EQ(host.named("showCBADs").size(), c.advertAsked ? 1u : 0u) << "at entry";
        // Just past the first tick, which is what enables the button.
        stepSeconds(1.1);
        ASSERT_TRUE(lobby->bonusButton->isEnabled());
        // The host calls made at entry, an advert request among them, are dropped here so that the
        // counts below belong to the collection.
        host.clear();
        clearAudio();

        // The clock is moved away from the entry time, so that the saved time shows which of the
        // two moments was taken.
        setClock(kNow + 5);
        // Three attempts at one bonus. The second tap meets a disabled button, and the direct call
        // goes round the menu, so the handler itself has to refuse a bonus that is not due.
        tapLayout({483.0f, 49.5f});
        tapLayout({483.0f, 49.5f});
        lobby->menuBonus(lobby->bonusButton);
        EXPECT_EQ(data->getChips(), chipsBefore + c.bonus) << "credited once";
        EXPECT_EQ(data->getDaliyBonusTime(), kNow + 5);
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"button", "coins_get2"}));
        const auto notified = host.named("postNotification");
        ASSERT_EQ(notified.size(), 1u);
        Json::Value notify(Json::objectValue);
        // The delay until the reminder goes out as a string, not a number. The parameters are
        // compared as a whole, so an extra key would fail as well.
        notify["notify"] = "3600";
        EXPECT_EQ(notified[0].params, notify);
        const auto saves = host.named("wsp_save_ud");
        ASSERT_EQ(saves.size(), 2u) << "the credit and the time";
        EXPECT_EQ(saves[0].params["ud-chips"].asString(), std::to_string(chipsBefore + c.bonus));
        EXPECT_EQ(host.named("showCBADs").size(), c.advertAsked ? 1u : 0u) << "at the collection";
        if (c.advertAsked) {
            EXPECT_EQ(host.named("showCBADs")[0].params["cb"].asString(), "Home Screen");
        }
        EXPECT_FALSE(lobby->bonusButton->isEnabled());
        EXPECT_EQ(headless::runningActionCount(lobby->bonusButton), 0u) << "the pulse stops";
        EXPECT_EQ(lobby->bonusLabel->getTarget(), c.bonus);
        EXPECT_EQ(lobby->title->chipsLabel->getTarget(), chipsBefore + c.bonus);
        EXPECT_TRUE(lobby->coinBurst->isActive());

        // The clock still stands at the moment of collection, so the first tick after it shows the
        // full hour. One more second on the clock gives 59:59.
        stepSeconds(1.0);
        EXPECT_EQ(lobby->timerLabel->getString(), "01:00:00");
        setClock(kNow + 6);
        stepSeconds(1.0);
        EXPECT_EQ(lobby->timerLabel->getString(), "00:59:59");
        EXPECT_EQ(data->getChips(), chipsBefore + c.bonus);

        restartStore();
        // The data center is fetched again instead of using the earlier pointer, so the time is
        // read back from the restarted store.
        EXPECT_EQ(DataCenter::sharedCenter()->getDaliyBonusTime(), kNow + 5) << "the collection was saved";
    }
}

TEST_F(LobbyTest, AtEntryTheRatePromptAndTheSpecialOfferOpenByTheirRules)
{
    // An offer seen before opens only when a draw leaves remainder 1 on division by 3, about one
    // entry in three. The two seeds fix the first draw as a hit or a miss, which makes the cases
    // repeatable.
    const long drawsOne = testsupport::findSeed([] { return lrand48() % 3 == 1; });
    const long drawsOther = testsupport::findSeed([] { return lrand48() % 3 != 1; });
    struct Case {
        const char* what;
        int rateCounter;
        bool rated;
        int offer;
        bool offerShownBefore;
        long seed;
        bool ratePrompt;
        bool specialOffer;
        bool offerShownAfter;
    };
    // The rate prompt opens from a counter of 6 on unless the player has rated. A new offer opens
    // whatever the draw and even beside the prompt, while one seen before needs a hit and no
    // prompt. Offer 0 means there is none, and offers 2 and 99 open nothing. The stored mark turns
    // true only when a new offer is really shown, and otherwise keeps its value.
    const Case cases[] = {
        {"no reason for either", 5, false, 0, false, drawsOne, false, false, false},
        {"six launches", 6, false, 0, false, drawsOne, true, false, false},
        {"seven launches", 7, false, 0, true, drawsOne, true, false, true},
        {"rated already", 9, true, 0, false, drawsOne, false, false, false},
        {"a new offer", 5, false, 1, false, drawsOther, false, true, true},
        {"a new offer over the rate prompt", 6, false, 1, false, drawsOther, true, true, true},
        {"an offer seen before, the draw hits", 5, false, 1, true, drawsOne, false, true, true},
        {"an offer seen before, the draw misses", 5, false, 1, true, drawsOther, false, false, true},
        {"an offer seen before, with the rate prompt", 6, false, 1, true, drawsOne, true, false, true},
        {"an offer that is not sold", 5, false, 2, false, drawsOne, false, false, false},
        {"an offer that is not sold, seen before", 5, false, 2, true, drawsOne, false, false, true},
        {"an offer that has no picture", 6, false, 99, false, drawsOne, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LobbyGrevo* lobby = enterLobby({{"chips", "5000"}}, kNow, [&c] {
            store()->setIntegerForKey("rate_counter", c.rateCounter);
            store()->setBoolForKey("rate_bool", c.rated);
            store()->setIntegerForKey("jr", c.offer);
            store()->setBoolForKey("has_show_jr", c.offerShownBefore);
            store()->flush();
            // Seeded last, so that the first number drawn on entry is the one the case has chosen.
            srand48(c.seed);
        });
        // Taken before anything else can draw, this number tells how many the entry used. Below,
        // the seed is set again, one number is skipped if a draw was due, and the next must match.
        // The unsold offer that was seen before counts as due too: its draw is used up although no
        // dialog opens.
        const long nextDraw = lrand48();
        auto* rate = find<RateDialogEx>(lobby);
        auto* offer = find<JRDialog>(lobby);
        // The draw is made only for an offer seen before at an entry without the rate prompt.
        srand48(c.seed);
        if (c.offer != 0 && c.offerShownBefore && !c.ratePrompt) {
            lrand48();
        }
        EXPECT_EQ(nextDraw, lrand48()) << "the entry drew from the game's random numbers only when due";
        EXPECT_EQ(rate != nullptr, c.ratePrompt);
        EXPECT_EQ(offer != nullptr, c.specialOffer);
        if (rate != nullptr) {
            EXPECT_EQ(rate->getParent(), lobby);
            // One above the title bar, which lies at 100.
            EXPECT_EQ(rate->getLocalZOrder(), 101);
        }
        if (offer != nullptr) {
            EXPECT_EQ(offer->getParent(), lobby);
            EXPECT_EQ(offer->getLocalZOrder(), 101);
        }
        if (rate != nullptr && offer != nullptr) {
            const auto& children = lobby->getChildren();
            // Both dialogs have the same order value, so their place among the children decides
            // which is drawn on top.
            EXPECT_LT(std::find(children.begin(), children.end(), rate), std::find(children.begin(), children.end(), offer))
                << "the offer lies above the prompt";
        }
        EXPECT_EQ(store()->getIntegerForKey("rate_counter", -1), c.rateCounter);
        // The restart drops what is held in memory, so the mark must have been written out during
        // entry to be found.
        restartStore();
        EXPECT_EQ(store()->getBoolForKey("has_show_jr", false), c.offerShownAfter) << "as stored";
    }
}

TEST_F(LobbyTest, TheLobbyLaysOutItsPanelAndBarAroundTheLayoutOfAWideScreen)
{
    startStage({{"chips", "5000"}});
    // The size has to be set before the scene is built, since the lobby places its parts by it. At
    // 720 high the 640 layout is scaled by 1.125, so 1280 is 1137.78 layout units wide. The 177.78
    // beyond 960 is split into 88.89 on either side.
    stageOn(1280, 720);
    setClock(kNow);
    enter(LobbyGrevo::scene());
    LobbyGrevo* lobby = running<LobbyGrevo>();
    ASSERT_NE(lobby, nullptr);
    const float offsetX = Util::offsetX();
    ASSERT_NEAR(offsetX, 88.89f, 0.01f);

    const std::vector<engine::ParticleSystem*> particles = findAll<engine::ParticleSystem>(lobby);
    ASSERT_EQ(particles.size(), 2u);
    // The lobby keeps a pointer to the coin burst only, so the other particle system found must be
    // the snow.
    engine::ParticleSystem* snow = particles[0] == lobby->coinBurst ? particles[1] : particles[0];
    EXPECT_EQ(snow->getPosition(), Vec2(offsetX + 320.0f, 640.0f));
    EXPECT_EQ(snow->getLocalZOrder(), 99);
    EXPECT_TRUE(snow->isActive());
    EXPECT_EQ(lobby->coinBurst->getPosition(), Vec2(480.5f, 75.5f));
    EXPECT_FALSE(lobby->coinBurst->isActive());
    EXPECT_EQ(lobby->title->getPositionY(), Util::offsetY());
    EXPECT_EQ(lobby->title->getLocalZOrder(), 100);
    EXPECT_TRUE(lobby->title->inLobby);
    EXPECT_EQ(lobby->bonusLabel->getPosition(), Vec2(415.0f, 97.5f));
    EXPECT_EQ(lobby->bonusLabel->getScale(), 0.8f);
    EXPECT_EQ(lobby->timerLabel->getPosition(), Vec2(543.0f, 97.0f));
    EXPECT_EQ(lobby->timerLabel->getScale(), 0.65f);
    EXPECT_EQ(lobby->timerBar->getPosition(), Vec2(397.0f, 82.0f));
    EXPECT_EQ(lobby->timerBar->getAnchorPoint(), Vec2(0.0f, 0.5f));
    // With midpoint and anchor on the left edge and change along x alone, the bar grows from left
    // to right.
    EXPECT_EQ(lobby->timerBar->getMidpoint(), Vec2(0.0f, 0.5f));
    EXPECT_EQ(lobby->timerBar->getBarChangeRate(), Vec2(1.0f, 0.0f));
    EXPECT_EQ(lobby->bonusButton->getPosition(), Vec2(483.0f, 49.5f));
    EXPECT_TRUE(drawnAt("qv/gfx/img_bonus_bg.png", {480.5f, 75.5f}));
    EXPECT_TRUE(drawnAt("qv/gfx/btn_bonus_dis.png", {483.0f, 49.5f}));
    EXPECT_FALSE(drawn("qv/gfx/btn_bonus.png"));
    EXPECT_EQ(textsIn("qv/fnt/fnt3.fnt"), (std::vector<std::string>{"300", "00:00:00"}));

    CCLayerPara* strip = scroller(lobby);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getParent(), lobby);
    EXPECT_EQ(strip->getLocalZOrder(), 0);
    // The strip starts one offset left of the layout and is as wide as the whole screen, so the
    // cards reach into both side margins. The first card is therefore drawn at 350 - 88.89 =
    // 261.11.
    EXPECT_EQ(strip->getPosition(), Vec2(-offsetX, 0.0f));
    EXPECT_NEAR(strip->getTableView()->getViewSize().width, 1137.78f, 0.01f);
    EXPECT_EQ(strip->getTableView()->getViewSize().height, 640.0f);
    EXPECT_TRUE(drawnAt(cardImage(0), {350.0f - offsetX, 339.0f}));
    EXPECT_EQ(resourceErrors(), std::vector<std::string>{});
}

TEST_F(LobbyTest, TheStripScrollsTheCardsOverTheSlowerBackgroundAndBouncesAtBothEnds)
{
    LobbyGrevo* lobby = enterLobby({{"chips", "5000"}});
    CCLayerPara* strip = scroller(lobby);
    // 758 is the background's width of 1718 less the screen's 960, and 7060 is the strip's 6100
    // plus another 960. At rest on the left the background stands at about -103, and at the right
    // end at about -655. Even a pull of a full screen beyond an end keeps it between 0 and -758,
    // so no gap opens at its sides.
    EXPECT_NEAR(strip->getBgFactor(), 758.0f / 7060.0f, 1e-6f);
    const float factor = strip->getBgFactor();
    // The furthest the strip can rest to the left: its width less one screen, 5140.
    const float road = 6100.0f - 960.0f;
    const auto backgroundLeft = [] {
        const std::vector<Vec2> centres = drawnAt("qv/gfx/img_lobby2.png");
        // The left edge is the drawn centre less half the picture's width. Unless the background
        // is drawn exactly once, the huge value makes the comparisons fail.
        return centres.size() == 1 ? centres[0].x - 1718.0f / 2.0f : 1e9f;
    };
    headless::step();
    EXPECT_NEAR(backgroundLeft(), -factor * 960.0f, 0.01f);

    struct End {
        const char* what;
        float resting;
        float pull;
    };
    // Each pull goes outward from an end, right at offset 0 and left at -5140, so the strip has to
    // spring back to where it rested.
    for (const End& end : {End{"the left end", 0.0f, 250.0f}, End{"the right end", -road, -250.0f}}) {
        SCOPED_TRACE(end.what);
        scrollTo(lobby, end.resting);
        headless::drag({480.0f, 450.0f}, {480.0f + end.pull, 450.0f}, 5);
        engine::TableView* table = strip->getTableView();
        // The wait gives a negative number when the time runs out, so this also fails if the
        // bounce does not end within five seconds.
        ASSERT_GE(secondsUntil([table] { return !table->isScrollAnimating(); }, 5.0), 0.0);
        headless::step();
        EXPECT_NEAR(table->getContentOffset().x, end.resting, 0.01f) << "bounced back";
        EXPECT_TRUE(drawnAt(cardImage(0), {350.0f + end.resting, 339.0f}));
        EXPECT_TRUE(drawnAt(cardImage(9), {350.0f + 5400.0f + end.resting, 339.0f}));
        EXPECT_NEAR(backgroundLeft(), -factor * 960.0f + factor * end.resting, 0.01f);
    }
}

TEST_F(LobbyTest, TheLobbyPlaysItsMusicUntilItIsLeftAndTheBackKeyEndsTheGame)
{
    LobbyGrevo* lobby = enterLobby({{"chips", "5000"}});
    ASSERT_NE(lobby, nullptr);
    std::vector<engine::AudioCall> calls = audioCalls();
    const auto music = std::find_if(calls.begin(), calls.end(),
                                    [](const engine::AudioCall& call) { return call.kind == engine::AudioCall::Kind::PlayMusic; });
    ASSERT_NE(music, calls.end());
    EXPECT_TRUE(music->path.ends_with("qv/sfx/bg2.mp3"));
    EXPECT_TRUE(music->loop);

    clearAudio();
    // Entering an empty scene makes the lobby leave, and stopping the music must be the one audio
    // call this causes.
    enter(engine::Scene::create());
    calls = audioCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, engine::AudioCall::Kind::StopMusic);

    // The first lobby is gone by now, so the back key needs a new one to receive it.
    enterLobby({{"chips", "5000"}});
    host.clear();
    headless::keyReleased(engine::KeyCode::BACK);
    EXPECT_TRUE(log.contains(">>onKeyReleased:1"));
    EXPECT_EQ(host.named("aws_shutdown").size(), 1u);
    // The host is asked to shut down while the key is handled, and the director is checked for its
    // end after one more frame.
    headless::step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
