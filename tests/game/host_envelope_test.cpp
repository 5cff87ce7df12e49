/*
 * Checks the JSON text that carries a call to the host, in both directions. Sending builds an
 * envelope from a method name and optional string parameters, and the capture parses what arrives.
 * Reading splits such a text back into name and parameters and refuses anything whose top level is
 * not an object.
 */
#include "bridge/HostEnvelope.h"
#include "bridge/SendMessageWithParams.h"
#include "game/support/capture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::HostMessageCapture;
using testsupport::LogCapture;

TEST(HostEnvelope, MessageWithoutParametersCarriesTheNameOnly)
{
    HostMessageCapture host;
    SendMessageWithParams("aws_shutdown");
    const auto sent = host.messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name.asString(), "aws_shutdown");
    EXPECT_FALSE(sent[0].hasParams);
    // The text is searched as well, because the key itself must be missing and not merely hold
    // null.
    EXPECT_EQ(sent[0].text.find("calling_method_params"), std::string::npos);
}

TEST(HostEnvelope, ParametersTravelAsStringMembers)
{
    HostMessageCapture host;
    LogCapture log;
    SendMessageWithParams("buy", HostParams{{"sku", "com.vornhalt.grevoslots2.cp001"}});
    const auto sent = host.messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name.asString(), "buy");
    ASSERT_TRUE(sent[0].params.isObject());
    EXPECT_EQ(sent[0].params.getMemberNames(), (std::vector<std::string>{"sku"}));
    EXPECT_TRUE(sent[0].params["sku"].isString());
    EXPECT_EQ(sent[0].params["sku"].asString(), "com.vornhalt.grevoslots2.cp001");
    EXPECT_TRUE(log.contains(">> SendMessageWithParams:buy"));
}

TEST(HostEnvelope, TextIsIndentedWithTheNameFirst)
{
    // The experience is given first but comes out second: the members appear in key order,
    // whatever order the caller wrote them in.
    const HostParams params{{"ud-exp", "0"}, {"ud-chips", "3000"}};
    const std::string text = HostEnvelope::build("wsp_save_ud", &params);
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_LT(text.find("calling_method_name"), text.find("calling_method_params"));
    EXPECT_LT(text.find("ud-chips"), text.find("ud-exp"));
}

TEST(HostEnvelope, AnEmptyDictionaryGivesNullParameters)
{
    HostMessageCapture host;
    SendMessageWithParams("feedback", HostParams{});
    const auto sent = host.messages();
    ASSERT_EQ(sent.size(), 1u);
    // An empty dictionary differs from no dictionary: the parameter key is present and holds null,
    // where a call without parameters leaves the key out.
    EXPECT_TRUE(sent[0].hasParams);
    EXPECT_TRUE(sent[0].params.isNull());
}

TEST(HostEnvelope, AnEmptyNameSendsNothing)
{
    HostMessageCapture host;
    LogCapture log;
    SendMessageWithParams("", HostParams{{"sku", "x"}});
    SendMessageWithParams("");
    EXPECT_TRUE(host.messages().empty());
    // Both calls are logged although neither is sent, so a log line does not prove that a message
    // went out.
    EXPECT_EQ(log.count(">> SendMessageWithParams:"), 2u);
}

TEST(HostEnvelope, NonAsciiTextIsEscapedAndSurvivesTheTrip)
{
    const HostParams params{{"uuid", "spieler-\xc3\xa4-\xf0\x9f\x8e\xb0"}};
    const std::string text = HostEnvelope::build("echo", &params);
    for (const char c : text) {
        // The cast matters where char is signed: a byte such as 0xc3 would otherwise compare as a
        // negative number. Zero is excluded too, so the text is plain ASCII without an embedded
        // terminator.
        EXPECT_GE(static_cast<unsigned char>(c), 0x01);
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
    Json::Value name;
    Json::Value read;
    ASSERT_TRUE(HostEnvelope::read(text, name, read));
    EXPECT_EQ(read["uuid"].asString(), params.at("uuid"));
}

TEST(HostEnvelope, ReadingAcceptsOnlyObjects)
{
    struct Case {
        const char* text;
        bool accepted;
        // Null stands for a name that is not a string, as in the accepted case where it is the
        // number 12. Reading does not check the type; that is left to the caller.
        const char* name;
        bool paramsObject;
    };
    const Case cases[] = {
        {R"({"calling_method_name": "purchase", "calling_method_params": {"sku": "a"}})", true, "purchase", true},
        {R"({"calling_method_name": "wsp_flush"})", true, "wsp_flush", false},
        {R"({"calling_method_name": 12, "calling_method_params": [1]})", true, nullptr, false},
        {"null", false, nullptr, false},
        {R"(["calling_method_name", "purchase"])", false, nullptr, false},
        {"purchase", false, nullptr, false},
        {"{\"calling_method_name\": \"purchase\",", false, nullptr, false},
    };
    for (const Case& c : cases) {
        // Both outputs start with old text, so for the numeric name a value left untouched would
        // still be a string and fail the check.
        Json::Value name("stale");
        Json::Value params("stale");
        EXPECT_EQ(HostEnvelope::read(c.text, name, params), c.accepted) << c.text;
        // For refused text the return value is all that is checked, not what the outputs hold.
        if (!c.accepted) {
            continue;
        }
        EXPECT_EQ(name.isString(), c.name != nullptr) << c.text;
        if (c.name != nullptr) {
            EXPECT_EQ(name.asString(), c.name);
        }
        EXPECT_EQ(params.isObject(), c.paramsObject) << c.text;
    }
}

}  // namespace
