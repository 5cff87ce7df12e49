/*
 * Checks the JSON layer that host messages pass through, in the order a message meets it: parsing
 * a text, checking the texts inside it, then reading members as text, number, flag or object. The
 * parse tests look at both the return value and what is left in the output value. The reader tests
 * parse one object and walk a table of member names, so a new rule usually means a new member and
 * a new row.
 */
#include "bridge/HostJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Json::Value parsed(const std::string& text)
{
    Json::Value root;
    EXPECT_TRUE(hostjson::parse(text, root)) << text;
    return root;
}

TEST(HostJson, TextThatDoesNotParseGivesNullNeverAPartialValue)
{
    // The last entry is balanced, so its 5000 levels of nesting are what gets it refused. The
    // third begins with a complete object and still fails because of the words after it.
    const std::string broken[] = {
        "not json",
        "{\"a\": 1, \"b\": ",
        "{\"a\": 1} trailing words",
        "{\"a\": [1, 2}",
        "",
        std::string(5000, '[') + std::string(5000, ']'),
    };
    for (const std::string& text : broken) {
        Json::Value root(Json::objectValue);
        // The root starts out filled, so the null check below shows that a failed parse clears the
        // output instead of leaving old members behind.
        root["left"] = "over";
        EXPECT_FALSE(hostjson::parse(text, root)) << text.substr(0, 40);
        EXPECT_TRUE(root.isNull()) << text.substr(0, 40);
    }
}

TEST(HostJson, TrailingCommasAndRawControlCharactersInTextsDoNotParse)
{
    // The last entry is put together from pieces because a NUL inside a plain literal would end
    // the string there.
    const std::string broken[] = {
        "[1,]",
        "{\"a\": 1,}",
        "{\"a\": [1, 2,], \"b\": 3}",
        "{\"a\": \"bell\x07\"}",
        "{\"a\": \"tab\tinside\"}",
        "{\"line\nbreak\": 1}",
        std::string("[\"nul") + '\0' + "\"]",
    };
    for (const std::string& text : broken) {
        Json::Value root(Json::objectValue);
        EXPECT_FALSE(hostjson::parse(text, root)) << text;
        EXPECT_TRUE(root.isNull()) << text;
    }

    // Blanks between the tokens and anything in a comment stay allowed, as do escaped control characters.
    const Json::Value root = parsed("{\"a\":\t\"tab\\there\",\r\n\"b\": 2 /* \" \x07 */} // \"\x01");
    EXPECT_EQ(hostjson::readText(root, "a"), "tab\there");
    EXPECT_EQ(hostjson::readInt(root, "b"), 2);
}

TEST(HostJson, TextsMustBeValidUtf8WithoutANul)
{
    struct Case {
        std::string json;
        bool valid;
    };
    const Case cases[] = {
        {R"("plain")", true},
        {R"("\u00e4 \u20ac \ud83c\udfb0")", true},
        {"\"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x8e\xb0 \xf4\x8f\xbf\xbf\"", true},
        {R"({"list": [1, "two", {"three": null}], "n": 4.5, "t": true})", true},
        {R"("\udc00")", false},
        {R"("lone \udfff at the end")", false},
        {R"("\u0000")", false},
        {R"({"\udc00": 1})", false},
        {R"({"ok": ["fine", {"deep": "\u0000"}]})", false},
        {"\"\xff\"", false},
        {"\"\xc0\xaf\"", false},
        {"\"\xe0\x80\xaf\"", false},
        {"\"\xed\xa0\x80\"", false},
        {"\"\xf4\x90\x80\x80\"", false},
        {"\"\xe2\x82\"", false},
        {"\"\x80\"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostjson::holdsOnlyValidText(parsed(c.json)), c.valid) << c.json;
    }
}

TEST(HostJson, CommentsAreAllowed)
{
    const Json::Value root = parsed("// from the host\n{\"a\": /* one */ 1} // end");
    EXPECT_EQ(hostjson::readInt(root, "a"), 1);
}

TEST(HostJson, ValuesReadAsText)
{
    // Whole numbers keep all their digits, while reals are cut to six significant ones: 3.14159265
    // gives 3.14159 and 1234567.0 gives 1.23457e+06. Null, containers and missing members all give
    // the empty text, so a caller cannot tell them apart by it.
    const Json::Value root = parsed(R"({
        "string": "abc", "digits": "007", "int": 7, "negative": -12, "big": 9999999999,
        "huge": 18446744073709551615, "half": 0.5, "fraction": 3.14159265, "million": 1234567.0,
        "yes": true, "no": false, "nothing": null, "list": [1], "object": {"a": 1}
    })");
    struct Case {
        const char* member;
        const char* text;
    };
    const Case cases[] = {
        {"string", "abc"},   {"digits", "007"},      {"int", "7"},
        {"negative", "-12"}, {"big", "9999999999"},  {"huge", "18446744073709551615"},
        {"half", "0.5"},     {"fraction", "3.14159"}, {"million", "1.23457e+06"},
        {"yes", "1"},        {"no", "0"},            {"nothing", ""},
        {"list", ""},        {"object", ""},         {"missing", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostjson::readText(root, c.member), c.text) << c.member;
    }
}

TEST(HostJson, NumbersAndFlagsGoThroughTheTextRule)
{
    const Json::Value root = parsed(R"({"n": 7, "s": "7", "lead": " 12px", "word": "seven", "t": true,
                                        "f": false, "one": "1", "big": "99999999999", "frac": 2.75})");
    struct Case {
        const char* member;
        int asInt;
        int64_t asInt64;
        bool asFlag;
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 12px" gives 12 and 2.75 gives 2. A number too large for int stops at 2147483647, while the
    // 64-bit reader still returns 99999999999.
    const Case cases[] = {
        {"n", 7, 7, true},
        {"s", 7, 7, true},
        {"lead", 12, 12, true},
        {"word", 0, 0, false},
        {"t", 1, 1, true},
        {"f", 0, 0, false},
        {"one", 1, 1, true},
        {"big", 2147483647, 99999999999LL, true},
        {"frac", 2, 2, true},
        {"missing", 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostjson::readInt(root, c.member), c.asInt) << c.member;
        EXPECT_EQ(hostjson::readInt64(root, c.member), c.asInt64) << c.member;
        EXPECT_EQ(hostjson::readFlag(root, c.member), c.asFlag) << c.member;
    }
}

TEST(HostJson, AnythingButAnObjectReadsAsEmpty)
{
    // JsonCpp's own lookup by name asserts on a list, a text or a number, so the readers have to
    // look at the type before they reach for a member.
    const Json::Value notObjects[] = {parsed("[\"sku\", 1]"), parsed("\"sku\""), parsed("12"), Json::Value()};
    for (const Json::Value& value : notObjects) {
        EXPECT_TRUE(hostjson::member(value, "sku").isNull());
        EXPECT_EQ(hostjson::readText(value, "sku"), "");
        EXPECT_EQ(hostjson::readInt(value, "0"), 0);
        const Json::Value empty = hostjson::objectOrEmpty(value);
        EXPECT_TRUE(empty.isObject());
        EXPECT_TRUE(empty.empty());
    }
    const Json::Value object = parsed(R"({"sku": "x"})");
    // A real object comes back with its members unchanged.
    EXPECT_EQ(hostjson::objectOrEmpty(object), object);
}

}  // namespace
