/*
 * Checks that androidLogPrint expands its printf-style format and logs it as one line after the
 * tag and a colon. The returned length counts the message without the tag.
 */
#include "game/support/capture.h"
#include "platform/android_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AndroidLog, PrintWritesOneTaggedLineThroughTheEngineLog)
{
    testsupport::LogCapture log;
    const int written = platform::androidLogPrint(platform::ANDROID_LOG_DEBUG, "main", "start %s #%d", "hook", 3);
    platform::androidLogPrint(platform::ANDROID_LOG_ERROR, "NDKHelper", "%s", "{\"a\": \"100%\"}");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "main: start hook #3");
    EXPECT_EQ(written, static_cast<int>(std::string("start hook #3").size()));
    // The percent sign arrives through an argument, so it must not be formatted again.
    EXPECT_EQ(lines[1], "NDKHelper: {\"a\": \"100%\"}");
}

}  // namespace
