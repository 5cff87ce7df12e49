/*
 * Checks how DataCenter changes its balances and what each change sets off. A test usually starts
 * the game from chosen stored values, calls one operation, then compares the getters, the settings
 * store, the messages to the host and the log. Successful changes save all six values together,
 * refused subtractions leave no trace, and sums stop at the 64-bit limits. The purchase tests go
 * through the same path and also check when the observer is called.
 */
#include "DataCenter.h"
#include "game/support/game_fixture.h"
#include "purchaseObserver.h"

#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

const int64_t kMax64 = std::numeric_limits<int64_t>::max();
const int64_t kMin64 = std::numeric_limits<int64_t>::min();

using Balances = testsupport::GameTest;

// Reads the store directly, past DataCenter. The fallback is not a number, so a missing key cannot
// be mistaken for a saved zero.
std::string stored(const char* key)
{
    return engine::SettingsStore::getInstance()->getStringForKey(key, "<absent>");
}

// All six balances at one moment. The defaulted comparison covers each field, so a change to a
// balance that should have stayed put also fails a test.
struct Snapshot {
    int64_t chips, gems, xp, time, wild, middle;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const DataCenter* data)
{
    // The values are matched to the fields by position, so the order here must follow the
    // declaration.
    return {data->getChips(),     data->getGems(),        data->getXp(),
            data->getDaliyBonusTime(), data->getPuzzleWild(), data->getPuzzleMiddle()};
}

TEST_F(Balances, EverySuccessfulChangeSavesAllSixKeysAndTellsTheHost)
{
    // One row per operation, with the complete state expected afterwards. Adding 0 still counts as
    // a change and saves. Subtracting -5 adds: 500 - (-5) = 505. The experience row goes beyond 32
    // bits: 700 + 9999999999 = 10000000699.
    struct Case {
        const char* what;
        std::function<void(DataCenter*)> change;
        Snapshot after;
    };
    // Starting from chips 500, gems 20, exp 700, time 11, pw 3, pm 4.
    const Case cases[] = {
        {"addChips", [](DataCenter* d) { d->addChips(25); }, {525, 20, 700, 11, 3, 4}},
        {"addChips 0", [](DataCenter* d) { d->addChips(0); }, {500, 20, 700, 11, 3, 4}},
        {"subChips", [](DataCenter* d) { EXPECT_TRUE(d->subChips(500)); }, {0, 20, 700, 11, 3, 4}},
        {"subChips of a negative amount", [](DataCenter* d) { EXPECT_TRUE(d->subChips(-5)); }, {505, 20, 700, 11, 3, 4}},
        {"addGems", [](DataCenter* d) { d->addGems(5); }, {500, 25, 700, 11, 3, 4}},
        {"subGems", [](DataCenter* d) { EXPECT_TRUE(d->subGems(2)); }, {500, 18, 700, 11, 3, 4}},
        {"addXp", [](DataCenter* d) { d->addXp(9999999999LL); }, {500, 20, 10000000699LL, 11, 3, 4}},
        {"setDaliyBonusTime", [](DataCenter* d) { d->setDaliyBonusTime(1700000000); },
         {500, 20, 700, 1700000000, 3, 4}},
        {"addPuzzleWild", [](DataCenter* d) { d->addPuzzleWild(2); }, {500, 20, 700, 11, 5, 4}},
        {"subPuzzleWild", [](DataCenter* d) { EXPECT_TRUE(d->subPuzzleWild(3)); }, {500, 20, 700, 11, 0, 4}},
        {"addPuzzleMiddle", [](DataCenter* d) { d->addPuzzleMiddle(1); }, {500, 20, 700, 11, 3, 5}},
        {"subPuzzleMiddle", [](DataCenter* d) { EXPECT_TRUE(d->subPuzzleMiddle(1)); }, {500, 20, 700, 11, 3, 3}},
    };
    for (const Case& c : cases) {
        // Each row starts from the same balances, so the rows do not build on each other and the
        // message counts below are per change.
        DataCenter* data = startWith(
            {{"chips", "500"}, {"gems", "20"}, {"exp", "700"}, {"time", "11"}, {"pw", "3"}, {"pm", "4"}});
        c.change(data);
        const Snapshot& a = c.after;
        EXPECT_EQ(snapshot(data), a) << c.what;
        EXPECT_EQ(stored("chips"), std::to_string(a.chips)) << c.what;
        EXPECT_EQ(stored("gems"), std::to_string(a.gems)) << c.what;
        EXPECT_EQ(stored("exp"), std::to_string(a.xp)) << c.what;
        EXPECT_EQ(stored("time"), std::to_string(a.time)) << c.what;
        EXPECT_EQ(stored("pw"), std::to_string(a.wild)) << c.what;
        EXPECT_EQ(stored("pm"), std::to_string(a.middle)) << c.what;
        const auto saves = host.named("wsp_save_ud");
        // Has to stop the test on failure, since the next lines read saves[0].
        ASSERT_EQ(saves.size(), 1u) << c.what;
        EXPECT_EQ(saves[0].params["ud-chips"].asString(), std::to_string(a.chips)) << c.what;
        EXPECT_EQ(saves[0].params["ud-exp"].asString(), std::to_string(a.xp)) << c.what;
        // The save must be the only message, so a change may not tell the host anything else.
        EXPECT_EQ(host.messages().size(), 1u) << c.what;
        const std::string savedLine = ">>info saved:chips:" + std::to_string(a.chips) + ", gems:" +
                                      std::to_string(a.gems) + ", exp:" + std::to_string(a.xp) + ", time:" +
                                      std::to_string(a.time) + ", pw:" + std::to_string(a.wild) +
                                      ", pm:" + std::to_string(a.middle);
        EXPECT_TRUE(log.contains(savedLine)) << c.what;
    }
}

TEST_F(Balances, ShortSubtractionsChangeNothingAndSendNothing)
{
    struct Case {
        const char* what;
        std::function<bool(DataCenter*)> attempt;
    };
    // The first four rows ask for one more than the balance, such as 501 of 500 chips. The last
    // two subtract the smallest 64-bit value, and 500 + 2^63 lies above the largest one.
    const Case cases[] = {
        {"subChips balance + 1", [](DataCenter* d) { return d->subChips(501); }},
        {"subGems balance + 1", [](DataCenter* d) { return d->subGems(21); }},
        {"subPuzzleWild", [](DataCenter* d) { return d->subPuzzleWild(4); }},
        {"subPuzzleMiddle", [](DataCenter* d) { return d->subPuzzleMiddle(5); }},
        {"subChips that would wrap", [](DataCenter* d) { return d->subChips(kMax64); }},
        // Taking away the smallest amount would go beyond the largest balance: refused, not capped.
        {"subChips of the smallest amount", [](DataCenter* d) { return d->subChips(kMin64); }},
        {"subGems of the smallest amount", [](DataCenter* d) { return d->subGems(kMin64); }},
    };
    for (const Case& c : cases) {
        DataCenter* data = startWith(
            {{"chips", "500"}, {"gems", "20"}, {"exp", "700"}, {"time", "11"}, {"pw", "3"}, {"pm", "4"}});
        // Changes the store without DataCenter knowing. Any save would overwrite the marker with
        // "500", so finding it again proves that nothing was written, which comparing equal
        // numbers could not show.
        engine::SettingsStore::getInstance()->setStringForKey("chips", "marker");
        const Snapshot before = snapshot(data);
        EXPECT_FALSE(c.attempt(data)) << c.what;
        EXPECT_EQ(snapshot(data), before) << c.what;
        EXPECT_EQ(stored("chips"), "marker") << c.what;
        EXPECT_TRUE(host.messages().empty()) << c.what;
        EXPECT_TRUE(log.lines().empty()) << c.what;
    }
}

TEST_F(Balances, ANegativeStoredBalanceCannotPayEvenForAHugeAmount)
{
    DataCenter* data = startWith({{"chips", "-5"}});
    // The true difference, -5 - (2^63 - 1), is 4 below the smallest 64-bit value. Wrapped round it
    // would become a large positive number, so a check on the sign of a wrapped result would let
    // the payment through.
    EXPECT_FALSE(data->subChips(kMax64));
    EXPECT_EQ(data->getChips(), -5);
}

TEST_F(Balances, SumsStopAtTheSixtyFourBitLimits)
{
    // The read function and the key name the same balance, so that the capped value is checked
    // both in memory and in the store.
    struct Case {
        const char* what;
        std::function<void(DataCenter*)> change;
        std::function<int64_t(const DataCenter*)> read;
        const char* key;
        int64_t expected;
    };
    const Case cases[] = {
        {"chips up", [](DataCenter* d) { d->addChips(100); }, [](const DataCenter* d) { return d->getChips(); },
         "chips", kMax64},
        {"chips down", [](DataCenter* d) { d->addChips(kMin64); }, [](const DataCenter* d) { return d->getChips(); },
         "chips", kMin64},
        {"gems", [](DataCenter* d) { d->addGems(kMax64); }, [](const DataCenter* d) { return d->getGems(); }, "gems",
         kMax64},
        {"xp", [](DataCenter* d) { d->addXp(kMax64); }, [](const DataCenter* d) { return d->getXp(); }, "exp", kMax64},
        {"wild", [](DataCenter* d) { d->addPuzzleWild(std::numeric_limits<int>::max()); },
         [](const DataCenter* d) { return d->getPuzzleWild(); }, "pw", kMax64},
        {"middle", [](DataCenter* d) { d->addPuzzleMiddle(std::numeric_limits<int>::max()); },
         [](const DataCenter* d) { return d->getPuzzleMiddle(); }, "pm", kMax64},
    };
    // Only 10 below the limit, so the largest int is already enough to pass it in the puzzle rows.
    const std::string nearTop = std::to_string(kMax64 - 10);
    for (const Case& c : cases) {
        // The downward row needs a negative start: -5 plus the smallest value falls below the
        // range, whereas nearTop plus the smallest value is just -11 and would not reach the
        // limit.
        DataCenter* data = startWith({{"chips", c.expected == kMin64 ? "-5" : nearTop},
                                      {"gems", nearTop},
                                      {"exp", nearTop},
                                      {"pw", nearTop},
                                      {"pm", nearTop}});
        c.change(data);
        EXPECT_EQ(c.read(data), c.expected) << c.what;
        EXPECT_EQ(stored(c.key), std::to_string(c.expected)) << c.what;
    }
}

TEST_F(Balances, SubtractingTheWholeBalanceLeavesZero)
{
    DataCenter* data = DataCenter::sharedCenter();
    EXPECT_TRUE(data->subChips(data->getChips()));
    EXPECT_EQ(data->getChips(), 0);
    EXPECT_TRUE(data->subGems(data->getGems()));
    EXPECT_EQ(data->getGems(), 0);
    // Taking 0 from an empty balance succeeds and taking 1 fails, so the comparison must allow
    // equality.
    EXPECT_TRUE(data->subPuzzleWild(0));
    EXPECT_FALSE(data->subPuzzleWild(1));
}

struct RecordingObserver : purchaseObserver {
    std::vector<Snapshot> seen;
    // Reads the balances during the call, which shows what an observer would see at that moment
    // rather than after the purchase has returned.
    void purchaseSucc() override { seen.push_back(snapshot(DataCenter::sharedCenter())); }
};

TEST_F(Balances, StoreItemsCreditTheirAmountsBeforeTheObserverHears)
{
    // Chips and gems are the amounts credited on top of the starting 100 and 10; saves is the
    // number of save messages expected.
    struct Case {
        std::string sku;
        int64_t chips;
        int64_t gems;
        std::size_t saves;
        bool errorLine;
    };
    const std::string package = "com.vornhalt.grevoslots2.";
    // An unknown number after cp or bt credits nothing but still saves once and logs the error.
    // Other unknown names log the error without saving. The jr001 item adds to two balances and so
    // saves twice, and "jr0010" and "xx.jr001" show that its whole name has to match.
    const Case cases[] = {
        {package + "cp001", 3300, 0, 1, false},
        {package + "cp002", 6000, 0, 1, false},
        {package + "cp003", 14000, 0, 1, false},
        {package + "cp004", 45000, 0, 1, false},
        {package + "cp005", 125000, 0, 1, false},
        {package + "cp006", 400000, 0, 1, false},
        {package + "bt001", 0, 20, 1, false},
        {package + "bt002", 0, 55, 1, false},
        {package + "bt003", 0, 110, 1, false},
        {package + "bt004", 0, 325, 1, false},
        {package + "bt005", 0, 700, 1, false},
        {package + "bt006", 0, 1500, 1, false},
        {package + "jr001", 400000, 1000, 2, false},
        {package + "jr0010", 0, 0, 0, true},
        {package + "jr002", 0, 0, 0, true},
        {"xx.jr001", 0, 0, 0, true},
        {package + "cp007", 0, 0, 1, true},
        {package + "bt000", 0, 0, 1, true},
        {"", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        DataCenter* data = startWith({{"chips", "100"}, {"gems", "10"}});
        RecordingObserver observer;
        data->purchaseObs = &observer;
        data->purchaseSuccess(c.sku);
        EXPECT_EQ(data->getChips(), 100 + c.chips) << c.sku;
        EXPECT_EQ(data->getGems(), 10 + c.gems) << c.sku;
        EXPECT_EQ(host.named("wsp_save_ud").size(), c.saves) << c.sku;
        EXPECT_TRUE(log.contains("sku in dc:" + c.sku)) << c.sku;
        // Comparing with the flag checks both directions: the error line must appear for items
        // that credit nothing and must be absent for the others.
        EXPECT_EQ(log.contains(">>error: purchase credits nothing for sku:" + c.sku), c.errorLine) << c.sku;
        // The observer is called once even when nothing was credited.
        ASSERT_EQ(observer.seen.size(), 1u) << c.sku;
        // Equal snapshots mean that all credits were made before the call and none came after it.
        EXPECT_EQ(observer.seen[0], snapshot(data)) << c.sku;
    }
}

TEST_F(Balances, TheSpecialOfferCreditsGemsFirstAndSavesAfterEachAdd)
{
    DataCenter* data = startWith({{"chips", "100"}, {"gems", "10"}});
    data->purchaseSuccess("com.vornhalt.grevoslots2.jr001");
    std::vector<std::string> savedChips;
    for (const auto& message : host.named("wsp_save_ud")) {
        savedChips.push_back(message.params["ud-chips"].asString());
    }
    // The first save still carries the old 100 chips because only the gems have been added by
    // then; the second has 100 + 400000.
    EXPECT_EQ(savedChips, (std::vector<std::string>{"100", "400100"}));
    std::vector<std::string> savedLines;
    for (const std::string& line : log.lines()) {
        // Finding the text at position 0 makes this a prefix test, which drops the other log
        // lines.
        if (line.rfind(">>info saved:", 0) == 0) {
            savedLines.push_back(line);
        }
    }
    EXPECT_EQ(savedLines, (std::vector<std::string>{
                              ">>info saved:chips:100, gems:1010, exp:0, time:0, pw:0, pm:0",
                              ">>info saved:chips:400100, gems:1010, exp:0, time:0, pw:0, pm:0",
                          }));
}

TEST_F(Balances, APurchaseWithoutObserverStillCredits)
{
    DataCenter* data = DataCenter::sharedCenter();
    // No observer is set here, so the purchase has to cope without one. The expected sum counts
    // from a starting balance of 10 gems.
    data->purchaseSuccess("com.vornhalt.grevoslots2.bt004");
    EXPECT_EQ(data->getGems(), 10 + 325);
}

}  // namespace
