/*
 * Feeds property list text to the parser, from memory and from disk, and checks the tree, the
 * conversions and the error texts that come back. One shared document holds the well-formed case
 * and serves both the in-memory test and the file test, while tables of small inputs drive the
 * refusals and the conversions. The parser hands a fault back through an error string; the file
 * reader turns it into a log line instead. Only the file test changes engine-wide state, so it
 * alone runs the reset hooks, at both ends.
 */
#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "engine/plist.h"
#include "engine/plist_brace_forms.h"
#include "engine/service_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::PlistValue;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// What common tools write: a prolog with a document type, nested containers, every value kind.
constexpr const char* kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>a &amp; b.png</key>
    <dict>
      <key>frame</key><string>{{2,3},{40,50}}</string>
      <key>rotated</key><true/>
      <key>aliases</key><array/>
    </dict>
  </dict>
  <!-- a comment between entries -->
  <key>maxParticles</key><integer>-120</integer>
  <key>angle</key><real>90.5</real>
  <key>empty</key><string/>
  <key>list</key>
  <array>
    <string>&lt;&#65;&#x42;&gt;</string>
    <false/>
    <integer>+7</integer>
  </array>
</dict>
</plist>
)";

// The expected key list follows the document and is not sorted: "maxParticles" stands before
// "angle". A container that orders its keys would fail here.
TEST(PlistTest, ReadsEveryValueKindInFileOrder)
{
    std::string error;
    const auto root = engine::parsePlist(kDocument, error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(root->isDict());
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"frames", "maxParticles", "angle", "empty", "list"}));

    // The document spells this key with an entity, so finding it under its decoded name shows that
    // entities are resolved in keys as well as in strings.
    const PlistValue* frame = root->find("frames")->find("a & b.png");
    ASSERT_NE(frame, nullptr);
    // The parser leaves brace forms as plain text; turning them into numbers is a separate step,
    // covered by the point, size and rect test.
    EXPECT_EQ(frame->find("frame")->asString(), "{{2,3},{40,50}}");
    EXPECT_TRUE(frame->find("rotated")->asBool());
    EXPECT_TRUE(frame->find("aliases")->isArray());
    EXPECT_TRUE(frame->find("aliases")->elements().empty());

    EXPECT_EQ(root->find("maxParticles")->type(), PlistValue::Type::Integer);
    EXPECT_EQ(root->find("maxParticles")->asInt(), -120);
    EXPECT_EQ(root->find("angle")->type(), PlistValue::Type::Real);
    EXPECT_DOUBLE_EQ(root->find("angle")->asDouble(), 90.5);
    EXPECT_TRUE(root->find("empty")->isString());
    EXPECT_EQ(root->find("empty")->asString(), "");

    const auto& list = root->find("list")->elements();
    ASSERT_EQ(list.size(), 3u);
    // Decimal 65 is "A" and hexadecimal 42 is "B", so the two character references and the two
    // named entities give "<AB>".
    EXPECT_EQ(list[0].asString(), "<AB>");
    EXPECT_EQ(list[1].type(), PlistValue::Type::Boolean);
    // The fallback is the opposite of the stored value, so false can only come from the element
    // itself.
    EXPECT_FALSE(list[1].asBool(true));
    EXPECT_EQ(list[2].asInt(), 7);

    // A missing key and a lookup on something that is not a dictionary both give null, so callers
    // can probe without checking the type first.
    EXPECT_EQ(root->find("absent"), nullptr);
    EXPECT_EQ(list[0].find("frame"), nullptr);
}

// The second "a" overwrites the value 1 with 3 but does not move the key behind "b". The text also
// has no prolog and no <plist> element, and writes true as an open and close pair.
TEST(PlistTest, ABareRootAndARepeatedKeyKeepTheFirstPlaceAndTheLastValue)
{
    std::string error;
    const auto root = engine::parsePlist(
        "<dict><key>a</key><integer>1</integer><key>b</key><true></true><key>a</key><integer>3</integer></dict>",
        error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root->find("a")->asInt(), 3);
    EXPECT_TRUE(root->find("b")->asBool());
}

TEST(PlistTest, BrokenDocumentsAreRefusedWithTheLineOfTheFault)
{
    // A hundred containers are opened and none closed, yet the expected reason is the depth and
    // not the unexpected end: the depth check has to stop the parser before it runs out of text.
    std::string deep;
    for (int i = 0; i < 100; ++i) {
        deep += "<array>";
    }
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty text", "", "line 1: unexpected end"},
        {"unterminated dict", "<plist>\n<dict>\n<key>a</key><string>x</string>\n", "line 4: unexpected end"},
        {"key without a value", "<dict><key>a</key></dict>", "unexpected </dict>"},
        {"value without a key", "<dict><string>a</string></dict>", "expected <key>"},
        {"unsupported element", "<dict><key>a</key><data>AAAA</data></dict>", "unsupported element <data>"},
        {"bad integer", "<integer>12x</integer>", "bad integer"},
        {"bad real", "<real></real>", "bad real"},
        {"mismatched close", "<array><string>a</array>", "unexpected </array> inside <string>"},
        {"text after the root", "<true/>\n<false/>", "line 2: text after"},
        {"unknown entity", "<string>&nbsp;</string>", "unknown entity"},
        {"bad character reference", "<string>&#0;</string>", "bad character reference"},
        {"unterminated comment", "<!-- <true/>", "unterminated markup"},
        {"text inside true", "<true>yes</true>", "text inside <true>"},
        {"hostile nesting", deep, "nested deeper"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::parsePlist(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PlistTest, ConversionsBetweenKinds)
{
    // The expected columns assume the fallbacks passed in the loop: -1.0, -1 and true. A -1
    // therefore means that the conversion was refused, as for "YES" read as a number. The real
    // 1e300 converts to double but does not fit 64 bits, so only its integer column shows the
    // fallback.
    const struct {
        const char* what;
        PlistValue value;
        double asDouble;
        std::int64_t asInt;
        bool asBool;
        std::string asString;
    } cases[] = {
        {"integer", PlistValue::makeInteger(-3), -3.0, -3, true, "-3"},
        {"real truncates to int", PlistValue::makeReal(2.75), 2.75, 2, true, "2.75"},
        {"zero real", PlistValue::makeReal(0.0), 0.0, 0, false, "0"},
        {"numeric string", PlistValue::makeString(" 1.5 "), 1.5, 1, true, " 1.5 "},
        {"integer string", PlistValue::makeString("42"), 42.0, 42, true, "42"},
        {"yes string", PlistValue::makeString("YES"), -1.0, -1, true, "YES"},
        {"false string", PlistValue::makeString("false"), -1.0, -1, false, "false"},
        {"boolean", PlistValue::makeBoolean(true), 1.0, 1, true, "true"},
        {"out of range real", PlistValue::makeReal(1e300), 1e300, -1, true, "1e+300"},
        {"none", PlistValue(), -1.0, -1, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1.0), c.asDouble) << c.what;
        EXPECT_EQ(c.value.asInt(-1), c.asInt) << c.what;
        EXPECT_EQ(c.value.asBool(true), c.asBool) << c.what;
        EXPECT_EQ(c.value.asString(), c.asString) << c.what;
    }
}

TEST(PlistTest, PointSizeAndRectStrings)
{
    EXPECT_EQ(engine::parsePlistPoint("{1,2}"), Vec2(1, 2));
    // Blanks around braces and numbers are accepted, and so is an explicit plus sign.
    EXPECT_EQ(engine::parsePlistPoint(" { -1.5 , +2 } "), Vec2(-1.5f, 2));
    EXPECT_EQ(engine::parsePlistSize("{40,50}"), Size(40, 50));
    // The first pair is the origin and the second the size, giving x 2, y 3, width 40 and height
    // 50.
    EXPECT_EQ(engine::parsePlistRect("{{2,3},{40,50}}"), Rect(2, 3, 40, 50));
    EXPECT_EQ(engine::parsePlistRect("{ {0.5, 1} , {2,3} }"), Rect(0.5f, 1, 2, 3));

    // Each text breaks the form in its own way: a missing brace, a wrong separator, trailing text,
    // a third or an absent number. The nan and inf entries matter because standard number parsing
    // such as strtod accepts both words.
    for (const char* bad : {"", "{1,2", "1,2", "{1;2}", "{1,2}x", "{1,2,3}", "{nan,1}", "{inf,1}", "{,1}"}) {
        EXPECT_FALSE(engine::parsePlistPoint(bad)) << bad;
    }
    // The outer level is held to the same strictness: a lone point, a short inner pair, a missing
    // comma and one brace too few or too many are all refused.
    for (const char* bad : {"{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4}}}"}) {
        EXPECT_FALSE(engine::parsePlistRect(bad)) << bad;
    }
}

TEST(PlistTest, FilesAreFoundThroughTheSearchPathsAndFailuresAreOneLogLine)
{
    engine::runResetHooks();
    service_test::TempFolder temp;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The names read below are relative, so they can only be found once the root points at the
    // temporary folder.
    files->setResourceRoot(temp.path());
    ASSERT_TRUE(engine::FileUtils::createDirectories(temp.path() + "qv/psx"));
    ASSERT_TRUE(engine::FileUtils::writeFile(temp.path() + "qv/psx/good.plist", kDocument));
    ASSERT_TRUE(engine::FileUtils::writeFile(temp.path() + "qv/psx/broken.plist", "<plist>\n<dict>\n<key>"));

    const auto good = engine::readPlistFile("qv/psx/good.plist");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->find("maxParticles")->asInt(), -120);

    for (const char* name : {"qv/psx/missing.plist", "qv/psx/broken.plist"}) {
        // The capture is created anew for each name, so the count of one covers a single read.
        service_test::LogCapture log;
        EXPECT_FALSE(engine::readPlistFile(name)) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
    service_test::LogCapture log;
    // The file breaks off inside its third line; the parser's line number has to survive into the
    // log.
    engine::readPlistFile("qv/psx/broken.plist");
    EXPECT_NE(log.lines().at(0).find("line 3"), std::string::npos) << log.lines()[0];
    // This runs before temp goes out of scope, so the hooks still see the folder on disk.
    engine::runResetHooks();
}

}  // namespace
