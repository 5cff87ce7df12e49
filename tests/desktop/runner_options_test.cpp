// The runner's command line: what it accepts, and what it refuses with a reason.
#include "runner_options.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseRunnerOptions;
using desktop::RunnerOptions;

// Drops the reason text, so it suits tests that expect success. The refusal test calls
// parseRunnerOptions itself because it compares the reason.
std::optional<RunnerOptions> parse(const std::vector<std::string>& arguments)
{
    std::string error;
    return parseRunnerOptions(arguments, error);
}

TEST(RunnerOptionsTest, DefaultsAreAWindowOf960By640WithNothingScripted)
{
    const std::optional<RunnerOptions> options = parse({});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->width, 960);
    EXPECT_EQ(options->height, 640);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->seconds.has_value());
    EXPECT_TRUE(options->shots.empty());
    EXPECT_TRUE(options->taps.empty());
}

TEST(RunnerOptionsTest, HeadlessRunsWithSizeTimeShotsAndTapsInTheirGivenOrder)
{
    const std::optional<RunnerOptions> options =
        parse({"--size", "1280x720", "--headless", "--seconds", "3", "--shot", "2:first.png", "--tap",
               "1.5:480,320.5", "--shot", "0.25:dir/second.png"});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->width, 1280);
    EXPECT_EQ(options->height, 720);
    EXPECT_TRUE(options->headless);
    // Comparing the optional with a plain number also checks that it is set: an empty optional
    // never equals 3.0.
    EXPECT_EQ(options->seconds, 3.0);
    ASSERT_EQ(options->shots.size(), 2u);
    // Each shot is split at its colon: "2:first.png" gives time 2.0 and file "first.png". The
    // shots stay in argument order and are not sorted by time, so 2.0 comes before 0.25.
    EXPECT_EQ(options->shots[0].time, 2.0);
    EXPECT_EQ(options->shots[0].file, "first.png");
    EXPECT_EQ(options->shots[1].time, 0.25);
    EXPECT_EQ(options->shots[1].file, "dir/second.png");
    ASSERT_EQ(options->taps.size(), 1u);
    EXPECT_EQ(options->taps[0].time, 1.5);
    EXPECT_EQ(options->taps[0].x, 480.0f);
    // 320.5 has an exact float form, so plain equality holds without a tolerance.
    EXPECT_EQ(options->taps[0].y, 320.5f);
}

TEST(RunnerOptionsTest, TheServersTheTrustedRootsAndTheBackKeysAreTaken)
{
    const std::optional<RunnerOptions> plain = parse({});
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(plain->configUrl.empty());
    EXPECT_TRUE(plain->assetUrl.empty());
    EXPECT_TRUE(plain->caBundle.empty());
    EXPECT_TRUE(plain->backKeys.empty());

    const std::optional<RunnerOptions> options =
        parse({"--config-url", "https://127.0.0.1:8443/cfg/", "--asset-url", "https://127.0.0.1:8443/", "--ca-bundle",
               "/tmp/ca.pem", "--back", "4.5", "--back", "2"});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->configUrl, "https://127.0.0.1:8443/cfg/");
    EXPECT_EQ(options->assetUrl, "https://127.0.0.1:8443/");
    EXPECT_EQ(options->caBundle, "/tmp/ca.pem");
    // Repeated --back options add up instead of replacing each other, and 4.5 stays ahead of the
    // earlier time 2.
    EXPECT_EQ(options->backKeys, (std::vector<double>{4.5, 2.0}));
}

TEST(RunnerOptionsTest, MistakesAreRefusedWithTheirReason)
{
    // Each row isolates one mistake. "3s" starts with a valid number, so the whole text has to be
    // consumed. "nan" and "inf" are accepted by the standard number parsers, so they need a
    // refusal of their own. "0x640" has the size form but a width of 0, and "100000x640" has a
    // width that is too large.
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "bad value for --seconds: -1"},
        {{"--seconds", "nan"}, "bad value for --seconds: nan"},
        {{"--seconds", "3s"}, "bad value for --seconds: 3s"},
        {{"--size", "960"}, "bad value for --size: 960"},
        {{"--size", "0x640"}, "bad value for --size: 0x640"},
        {{"--size", "100000x640"}, "bad value for --size: 100000x640"},
        {{"--shot", "first.png"}, "bad value for --shot: first.png"},
        {{"--shot", "2:"}, "bad value for --shot: 2:"},
        {{"--tap", "1:480"}, "bad value for --tap: 1:480"},
        {{"--tap", "1:480,y"}, "bad value for --tap: 1:480,y"},
        {{"--tap", "x:1,2"}, "bad value for --tap: x:1,2"},
        {{"--tap", "1:nan,2"}, "bad value for --tap: 1:nan,2"},
        {{"--tap", "1:2,inf"}, "bad value for --tap: 1:2,inf"},
        {{"--back", "soon"}, "bad value for --back: soon"},
        {{"--back"}, "--back needs a value"},
        {{"--config-url", ""}, "bad value for --config-url: "},
        {{"--asset-url"}, "--asset-url needs a value"},
        {{"--ca-bundle", ""}, "bad value for --ca-bundle: "},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so a reason left by the row before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(parseRunnerOptions(c.arguments, error).has_value()) << c.reason;
        // The full text is compared, including the offending value as it was typed.
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
