/*
 * Checks how the player's balances are saved, restored and reported to the host. Each change made
 * through DataCenter is written to the settings store and announced in a message, and restart() or
 * startWith() then builds the data centre anew from what the store holds. The tests compare three
 * views of the same numbers: the getters, the stored texts and the host messages. FailingDisk
 * makes writes fail, to show that unsaved values are kept for a later attempt.
 */
#include "DataCenter.h"
#include "GameApplication.h"
#include "game/support/game_fixture.h"

#include "engine/application.h"
#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Persistence = testsupport::GameTest;

const char* const kFirstWindow = "1,1,1,3,4,2,2,2,5,6,3,3,3,7,8,4,4,4,4,4";

// Reads the settings store directly, past DataCenter. The fallback text keeps a key that was never
// written apart from one stored as "0" or as an empty text.
std::string stored(const char* key)
{
    return engine::SettingsStore::getInstance()->getStringForKey(key, "<absent>");
}

TEST_F(Persistence, AFreshInstallSavesItsDefaultsOnceAndQueuesTheScriptedWindow)
{
    // The first call creates the data centre, which saves its defaults and sends one message. The
    // second call further down returns the same object and sends nothing more.
    DataCenter* data = DataCenter::sharedCenter();
    EXPECT_TRUE(data->isNewInstaller());
    EXPECT_EQ(data->newInstallerSymbols, (std::vector<std::string>{kFirstWindow}));
    EXPECT_EQ(data->getChips(), 3000);
    EXPECT_EQ(data->getGems(), 10);
    EXPECT_EQ(data->getXp(), 0);
    EXPECT_EQ(data->getDaliyBonusTime(), 0);

    // Paired by index with the texts below; both lists have to keep the six entries the loop runs
    // over.
    const char* keys[] = {"chips", "exp", "time", "gems", "pw", "pm"};
    const char* texts[] = {"3000", "0", "0", "10", "0", "0"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stored(keys[i]), texts[i]) << keys[i];
    }
    const auto sent = host.messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name.asString(), "wsp_save_ud");
    EXPECT_EQ(sent[0].params["ud-chips"].asString(), "3000");
    EXPECT_EQ(sent[0].params["ud-exp"].asString(), "0");
    EXPECT_EQ(sent[0].params.size(), 2u);
    EXPECT_TRUE(log.contains(">>info saved:chips:3000, gems:10, exp:0, time:0, pw:0, pm:0"));
    EXPECT_EQ(DataCenter::sharedCenter(), data);
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST_F(Persistence, ARestartOnTheSameStoreRestoresEveryBalance)
{
    DataCenter* first = DataCenter::sharedCenter();
    // The fresh install already has 3000 chips, so this brings the total to 9999999999, more than
    // 32 bits can hold.
    first->addChips(9999999999LL - 3000);
    // 10 - 15 gives -5: the gem balance is not held at zero, and the negative value survives the
    // restart.
    first->addGems(-15);
    first->addXp(123456);
    first->setDaliyBonusTime(1700000000);
    first->addPuzzleWild(3);
    first->addPuzzleMiddle(4);
    // The multiplier and the experience bonus are not restored; they come back as 1 and 0.
    first->boostMultiplier = 5;
    first->setExpBonus(10000);

    DataCenter* second = restart();
    EXPECT_FALSE(second->isNewInstaller());
    EXPECT_TRUE(second->newInstallerSymbols.empty());
    EXPECT_EQ(second->getChips(), 9999999999LL);
    EXPECT_EQ(second->getGems(), -5);
    EXPECT_EQ(second->getXp(), 123456);
    EXPECT_EQ(second->getDaliyBonusTime(), 1700000000);
    EXPECT_EQ(second->getPuzzleWild(), 3);
    EXPECT_EQ(second->getPuzzleMiddle(), 4);
    EXPECT_EQ(second->boostMultiplier, 1);
    EXPECT_EQ(second->getExpBonus(), 0);
    EXPECT_EQ(stored("chips"), "9999999999");

    const auto sent = host.messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["ud-chips"].asString(), "9999999999");
    EXPECT_EQ(sent[0].params["ud-exp"].asString(), "123456");
}

TEST_F(Persistence, StoredTextsAreReadAsLeadingNumbers)
{
    struct Case {
        std::map<std::string, std::string> saved;
        int64_t chips, gems, xp, time, wild, middle;
    };
    // Leading blanks are skipped and trailing letters ignored, so "12xyz" gives 12 and "abc" gives
    // 0. A number too large for 64 bits stops at INT64_MAX. Because chips is present in each case,
    // a missing gems key reads as 0 and not as the 10 of a new install.
    const Case cases[] = {
        {{{"chips", "100"}, {"gems", "4"}, {"exp", "9"}, {"time", "5"}}, 100, 4, 9, 5, 0, 0},
        {{{"chips", "-5"}}, -5, 0, 0, 0, 0, 0},
        {{{"chips", "abc"}, {"gems", "12xyz"}, {"exp", " 77"}}, 0, 12, 77, 0, 0, 0},
        {{{"chips", "99999999999999999999"}, {"pw", "2"}, {"pm", "-1"}}, INT64_MAX, 0, 0, 0, 2, -1},
    };
    for (const Case& c : cases) {
        DataCenter* data = startWith(c.saved);
        EXPECT_FALSE(data->isNewInstaller());
        EXPECT_TRUE(data->newInstallerSymbols.empty());
        EXPECT_EQ(data->getChips(), c.chips);
        EXPECT_EQ(data->getGems(), c.gems);
        EXPECT_EQ(data->getXp(), c.xp);
        EXPECT_EQ(data->getDaliyBonusTime(), c.time);
        EXPECT_EQ(data->getPuzzleWild(), c.wild);
        EXPECT_EQ(data->getPuzzleMiddle(), c.middle);
        // The start-up save writes back what was read, every key complete.
        EXPECT_EQ(stored("pw"), std::to_string(c.wild));
        EXPECT_EQ(stored("chips"), std::to_string(c.chips));
    }
}

TEST_F(Persistence, OnlyAMissingChipsKeyMeansAFreshInstall)
{
    // Without chips the other saved values are dropped and overwritten by the defaults: 400 gems
    // become 10, in memory and in the store.
    DataCenter* data = startWith({{"gems", "400"}, {"exp", "5000"}});
    EXPECT_TRUE(data->isNewInstaller());
    EXPECT_EQ(data->getGems(), 10);
    EXPECT_EQ(data->getXp(), 0);
    EXPECT_EQ(stored("gems"), "10");
}

TEST_F(Persistence, NoticesToTheHost)
{
    DataCenter* data = startWith({{"chips", "4200"}, {"exp", "77"}});
    struct Case {
        void (DataCenter::*send)();
        const char* name;
        const char* key;
        const char* value;
    };
    // A null key means that only the name of the message is checked. Where a key is given, it must
    // be the sole parameter.
    const Case cases[] = {
        {&DataCenter::awsSaveUserdata, "wsp_save_ud", nullptr, nullptr},
        {&DataCenter::awsSubmitScore, "lb_save_score", "ud-chips", "4200"},
        {&DataCenter::awsSubmitExp, "lb_save_score", "ud-exp", "77"},
        {&DataCenter::awsShutdown, "aws_shutdown", nullptr, nullptr},
        {&DataCenter::wspFlush, "wsp_flush", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Empties the record, including the message from the start-up save, so the count of one
        // belongs to this call.
        host.clear();
        (data->*c.send)();
        const auto sent = host.messages();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].name.asString(), c.name);
        if (c.key != nullptr) {
            ASSERT_TRUE(sent[0].params.isObject()) << c.name;
            EXPECT_EQ(sent[0].params.getMemberNames(), (std::vector<std::string>{c.key})) << c.name;
            EXPECT_EQ(sent[0].params[c.key].asString(), c.value) << c.name;
        }
    }
    host.clear();
    data->awsShutdown();
    data->wspFlush();
    // These two notices carry no parameters at all, which differs from sending an empty object.
    for (const auto& message : host.messages()) {
        EXPECT_FALSE(message.hasParams);
    }
}

// Every write of the store fails while a folder stands where its temporary file goes; root included.
class FailingDisk {
public:
    // The path comes from the settings store, so the object is created after startWith has set
    // that store up and written its first save. The inner folder keeps the blocking one from being
    // empty.
    FailingDisk() : blocker_(engine::SettingsStore::getInstance()->getFilePath() + ".tmp")
    {
        std::filesystem::create_directories(blocker_ + "/blocker");
    }
    ~FailingDisk() { heal(); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // May run twice, by hand and again from the destructor, since removing a path that does not
    // exist is no error for remove_all.
    void heal() { std::filesystem::remove_all(blocker_); }

private:
    std::string blocker_;
};

TEST_F(Persistence, AFailedSaveIsAnErrorNotASaveAndTheHostStillHearsOfIt)
{
    DataCenter* data = startWith({{"chips", "3000"}, {"exp", "5"}});
    FailingDisk disk;
    // Saves at once, so the failure shows in the log straight away, while memory and the host
    // message already have 3500.
    data->addChips(500);

    EXPECT_FALSE(log.contains(">>info saved:chips:3500, gems:0, exp:5, time:0, pw:0, pm:0"));
    EXPECT_TRUE(log.contains(">>error: not saved, kept to write again:chips:3500, gems:0, exp:5, time:0, pw:0, pm:0"));
    const auto sent = host.named("wsp_save_ud");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params["ud-chips"].asString(), "3500");
    EXPECT_EQ(data->getChips(), 3500);

    // The disk holds what the last good save wrote.
    EXPECT_EQ(restart()->getChips(), 3000);
}

TEST_F(Persistence, WhatAFailedSaveKeptIsWrittenAtTheNextChance)
{
    struct Case {
        const char* chance;
        std::function<void()> take;
        int64_t gems;
    };
    // Both ways must bring the 500 chips to disk. The extra gem makes 11 in the first case, while
    // the flush changes no balance and leaves 10.
    const Case cases[] = {
        {"the next save", [] { DataCenter::sharedCenter()->addGems(1); }, 11},
        {"the background flush",
         [] {
             // The application object exists just for this call and is gone when the lambda
             // returns.
             GameApplication app;
             engine::Application::getInstance()->enterBackground();
         },
         10},
    };
    for (const Case& c : cases) {
        DataCenter* data = startWith({{"chips", "3000"}, {"gems", "10"}});
        FailingDisk disk;
        data->addChips(500);
        // Has to come before the chance is taken, or that write would fail as well.
        disk.heal();
        c.take();

        // The running data centre would report 3500 either way; only a new one shows what reached
        // the disk.
        DataCenter* restarted = restart();
        EXPECT_EQ(restarted->getChips(), 3500) << c.chance;
        EXPECT_EQ(restarted->getGems(), c.gems) << c.chance;
    }
}

}  // namespace
