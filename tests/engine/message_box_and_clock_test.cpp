/*
 * Checks two pieces of engine-wide state: the recorded message boxes, which also go to the log,
 * and the wall clock, whose source a test can replace. Both tests run the reset hooks first, so
 * nothing left by an earlier test counts, and again later to see the state cleared.
 */
#include "engine/engine_hooks.h"
#include "engine/message_box.h"
#include "engine/service_test_support.h"
#include "engine/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(MessageBox, IsLoggedRecordedAndClearedByReset)
{
    engine::runResetHooks();
    service_test::LogCapture log;
    engine::showMessageBox("Coins:5\nBoosters:0\nExp:-3\n", "Missing Coins added!");
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].text, "Coins:5\nBoosters:0\nExp:-3\n");
    EXPECT_EQ(engine::shownMessageBoxes()[0].title, "Missing Coins added!");
    EXPECT_EQ(log.countContaining("Missing Coins added!"), 1);
    engine::runResetHooks();
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

TEST(WallClock, SystemSecondsUntilReplacedAndAfterReset)
{
    engine::runResetHooks();
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t now = engine::wallClockSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);

    // 2^40 seconds lies far beyond the real time, so a reading shows clearly which source
    // answered.
    const std::int64_t farFuture = std::int64_t{1} << 40;
    engine::setWallClockSource([=] { return farFuture; });
    EXPECT_EQ(engine::wallClockSeconds(), farFuture);
    // An empty function puts the system clock back.
    engine::setWallClockSource({});
    EXPECT_LT(engine::wallClockSeconds(), farFuture);

    engine::setWallClockSource([] { return std::int64_t{7}; });
    engine::runResetHooks();
    EXPECT_NE(engine::wallClockSeconds(), 7);
}

}  // namespace
