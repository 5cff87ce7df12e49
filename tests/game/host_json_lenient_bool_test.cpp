/*
 * Reads the member "s" of one JSON text after another through two boolean readers and compares
 * both answers with a table. Each row is parsed once and the same root goes to both, so a
 * difference comes from the reader's rule and not from the parse.
 */
#include "bridge/HostJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Json::Value parsed(const std::string& text)
{
    Json::Value root;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(hostjson::parse(text, root)) << text;
    return root;
}

struct LenientCase {
    const char* json;
    bool lenient;
    bool flag;
};

// The lenient reading goes by the value's type, where the flag reading reads the value as a number: the two
// differ on text and containers.
TEST(HostJsonLenientBool, EachTypeIsReadByItsOwnRuleUnlikeTheFlagReader)
{
    // For example, 0.5 is not zero but becomes 0 as a whole number, and the text "0" is not empty
    // but reads as 0.
    const LenientCase cases[] = {
        {R"({"s": true})", true, true},
        {R"({"s": false})", false, false},
        {R"({"s": 2})", true, true},
        {R"({"s": 0})", false, false},
        {R"({"s": 0.5})", true, false},
        {R"({"s": 18446744073709551615})", true, true},
        {R"({"s": "0"})", true, false},
        {R"({"s": "no"})", true, false},
        {R"({"s": ""})", false, false},
        {R"({"s": [0]})", true, false},
        {R"({"s": []})", false, false},
        {R"({"s": {"t": null}})", true, false},
        {R"({"s": {}})", false, false},
        {R"({"s": null})", false, false},
        {R"({"other": true})", false, false},
        {R"([true])", false, false},
        {R"("s")", false, false},
        {R"(1)", false, false},
    };
    for (const LenientCase& c : cases) {
        const Json::Value root = parsed(c.json);
        EXPECT_EQ(hostjson::readLenientBool(root, "s"), c.lenient) << c.json;
        EXPECT_EQ(hostjson::readFlag(root, "s"), c.flag) << c.json;
    }
}

}  // namespace
