/*
 * Pins down how Util turns numbers into text and text into numbers, with tables of inputs and
 * expected results. The cases dwell on the edges: signs, empty pieces, blanks, trailing letters
 * and values beyond the range of the result type. Failure messages quote the input, so a failing
 * row can be found.
 */
#include "Util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

const int64_t kMax64 = std::numeric_limits<int64_t>::max();
const int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(UtilText, FormatMoneyGroupsDigitsButNeverAfterTheSign)
{
    struct Case {
        int64_t value;
        bool withDollar;
        const char* expected;
    };
    // Digits are grouped from the right without counting the sign: -123456 has six digits and
    // gives "-123,456", not "-,123,456". The dollar goes before the sign, as in "$-5". The
    // smallest 64-bit value has no positive counterpart, so negating it first would overflow.
    const Case cases[] = {
        {0, false, "0"},
        {999, false, "999"},
        {1000, false, "1,000"},
        {100000, false, "100,000"},
        {1234567, false, "1,234,567"},
        {-123, false, "-123"},
        {-1234, false, "-1,234"},
        {-123456, false, "-123,456"},
        {300, true, "$300"},
        {1500, true, "$1,500"},
        {-5, true, "$-5"},
        {9999999999LL, false, "9,999,999,999"},
        {kMax64, false, "9,223,372,036,854,775,807"},
        {kMin64, false, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::formatMoney2(c.value, c.withDollar), c.expected) << c.value;
    }
}

TEST(UtilText, Int2StrIsPlainDecimal)
{
    EXPECT_EQ(Util::int2Str(0), "0");
    EXPECT_EQ(Util::int2Str(-5), "-5");
    EXPECT_EQ(Util::int2Str(kMax64), "9223372036854775807");
    EXPECT_EQ(Util::int2Str(kMin64), "-9223372036854775808");
}

TEST(UtilText, NumberListsCutAtCommas)
{
    struct Case {
        const char* text;
        std::vector<int> symbols;
        std::vector<int> ints;
    };
    // The two readers differ in a last empty piece: string2symbols keeps it as 0 and string2VecInt
    // drops it. So "1,2," gives three values or two, and "" gives {0} or nothing. Empty pieces
    // before the last count as 0 in both, pieces without a leading number do too, and values
    // beyond int stop at its limits.
    const Case cases[] = {
        {"0,1,2,1,0", {0, 1, 2, 1, 0}, {0, 1, 2, 1, 0}},
        {"5", {5}, {5}},
        {"", {0}, {}},
        {"1,2", {1, 2}, {1, 2}},
        {"1,2,", {1, 2, 0}, {1, 2}},
        {",5", {0, 5}, {0, 5}},
        {"5, 100, 400", {5, 100, 400}, {5, 100, 400}},
        {" 7 , -3 ,x", {7, -3, 0}, {7, -3, 0}},
        {"12abc,+4", {12, 4}, {12, 4}},
        {",,", {0, 0, 0}, {0, 0}},
        {"99999999999,-99999999999", {2147483647, -2147483647 - 1}, {2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::string2symbols(c.text), c.symbols) << '"' << c.text << '"';
        EXPECT_EQ(Util::string2VecInt(c.text), c.ints) << '"' << c.text << '"';
    }
}

TEST(UtilText, TheScriptedFirstWindowReadsAsTwentySymbols)
{
    const std::vector<int> window = Util::string2symbols("1,1,1,3,4,2,2,2,5,6,3,3,3,7,8,4,4,4,4,4");
    EXPECT_EQ(window, (std::vector<int>{1, 1, 1, 3, 4, 2, 2, 2, 5, 6, 3, 3, 3, 7, 8, 4, 4, 4, 4, 4}));
}

TEST(UtilText, FloatListsReadEachPiece)
{
    struct Case {
        const char* text;
        std::vector<float> values;
    };
    // A last empty piece is dropped, as in string2VecInt, even after a blank: "0.25, 1.5 ," gives
    // two values. The numbers are exact in binary, so comparing floats for equality works.
    const Case cases[] = {
        {"0.5,-1", {0.5f, -1.0f}},
        {"", {}},
        {"0.25, 1.5 ,", {0.25f, 1.5f}},
        {",2", {0.0f, 2.0f}},
        {"abc,3", {0.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::string2VecFt(c.text), c.values) << '"' << c.text << '"';
    }
}

TEST(UtilText, AtollExReadsTheLeadingNumberAndStopsAtTheLimits)
{
    struct Case {
        const char* text;
        int64_t value;
    };
    // Leading blanks and one sign are accepted, but the digits must follow the sign directly: "-
    // 5" reads as 0. The number one above the maximum already stops at the limit instead of
    // wrapping round.
    const Case cases[] = {
        {"9999999999", 9999999999LL},
        {"", 0},
        {"abc", 0},
        {"123abc", 123},
        {"  -5", -5},
        {"+42", 42},
        {"- 5", 0},
        {"9223372036854775807", kMax64},
        {"-9223372036854775808", kMin64},
        {"9223372036854775808", kMax64},
        {"99999999999999999999999", kMax64},
        {"-99999999999999999999999", kMin64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::atollEx(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(Util::atoiEx("7"), 7);
    // Three thousand million wrapped into 32 bits would be -1294967296; the limit is expected
    // instead.
    EXPECT_EQ(Util::atoiEx("3000000000"), std::numeric_limits<int>::max());
    EXPECT_EQ(Util::atoiEx("-3000000000"), std::numeric_limits<int>::min());
}

}  // namespace
