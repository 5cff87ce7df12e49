/*
 * Fetches a JSON configuration and turns it into stored settings and, at most once per version, a
 * grant for one player. query sends the request, onReqComplete sorts out failures and keeps the
 * body, and parser hands it to applyConfiguration and reports to the delegate. The order inside
 * applyConfiguration matters: settings first, then the version check, then the player's record. An
 * empty result covers a bad document, a known version and a missing record alike, and the delegate
 * hears of them as a failure.
 */
#include "CCLost.h"

#include "Util.h"
#include "bridge/HostJson.h"

#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <json/value.h>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr std::chrono::seconds kConnectTimeout{10};
const char* const kVersionKey = "ver";
const char* const kAppliedVersionKey = "cfg_ver";

// The configuration's settings, in the order they are copied; each is copied only with its own type.
struct CopiedKey {
    const char* name;
    bool isText;
};
constexpr CopiedKey kCopiedKeys[] = {
    {"ld", false}, {"httpsrv", true}, {"srv", false}, {"amazon", false}, {"jr", false}, {"amz_video", false},
};

void copySettings(const Json::Value& root, engine::SettingsStore* store)
{
    for (const CopiedKey& key : kCopiedKeys) {
        const Json::Value& value = root[key.name];
        // An absent key leaves the stored setting as it was rather than clearing it.
        if (value.isNull()) {
            continue;
        }
        if (key.isText && value.isString() && hostjson::holdsOnlyValidText(value)) {
            store->setStringForKey(key.name, value.asString());
        } else if (!key.isText && value.isInt()) {
            // isInt also checks the range: 3000000000 does not fit in 32 bits and is logged and
            // skipped, not cut down.
            store->setIntegerForKey(key.name, value.asInt());
        } else {
            engine::log(">> cfg key %s ignored: not a %s", key.name, key.isText ? "text" : "32-bit integer");
            continue;
        }
        store->flush();
    }
}

// A record value: only text counts, anything else reads as the empty text (0).
std::string recordText(const Json::Value& record, const char* name)
{
    const Json::Value& value = record[name];
    return value.isString() ? value.asString() : std::string();
}

// Reads the document and applies it: the settings, the configuration version, and the compensation record
// of uid when this version is new. Empty when there is nothing to grant.
std::optional<UserInfo> applyConfiguration(const std::string& text, const std::string& uid)
{
    Json::Value root;
    // The lookups by name below need an object at the root; an array or a bare value is turned
    // away here.
    if (!hostjson::parse(text, root) || !root.isObject()) {
        engine::log("not an invalid json file");
        return std::nullopt;
    }
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Done before the version check, so changed settings are taken over even when the version
    // number stays the same.
    copySettings(root, store);

    const Json::Value& version = root[kVersionKey];
    // A missing or non-integer version counts as 0. The stored version also defaults to 0, so such
    // a document never gets as far as a grant.
    const int remote = version.isInt() ? version.asInt() : 0;
    engine::log("ver remote:%d", remote);
    // With 4 stored, a remote 4 or 3 stops here and a remote 5 goes on.
    if (store->getIntegerForKey(kAppliedVersionKey, 0) >= remote) {
        engine::log("no need to parser cfg, as parsered before");
        return std::nullopt;
    }
    // The version is spent before the record is looked up: whatever follows, it grants nothing again.
    store->setIntegerForKey(kAppliedVersionKey, remote);
    store->flush();

    // Without a player id there is no record to look for; the null value fails the object test
    // below, just as an unknown id does.
    const Json::Value& record = uid.empty() ? Json::Value::nullSingleton() : root[uid];
    if (!record.isObject()) {
        engine::log(">> not need to get lost");
        return std::nullopt;
    }
    engine::log(">> need to get lost");
    // The amounts are expected as JSON text: "500" is read, while a bare 500 counts as empty.
    const std::string chips = recordText(record, "cp");
    const std::string gems = recordText(record, "bt");
    const std::string xp = recordText(record, "xp");
    engine::log("cp:%s", chips.c_str());
    engine::log("bt:%s", gems.c_str());
    engine::log("xp:%s", xp.c_str());
    UserInfo granted;
    granted.chips = Util::atollEx(chips);
    granted.gems = Util::atollEx(gems);
    granted.xp = Util::atollEx(xp);
    return granted;
}

}  // namespace

CCLost::CCLost(std::string url, std::string playerId)
    : queryUrl(std::move(url)), uid(std::move(playerId)), self(std::make_shared<CCLost*>(this))
{
}

CCLost::~CCLost()
{
    *self = nullptr;
}

void CCLost::query()
{
    engine::log(">>querying, uid:%s, query:%s", uid.c_str(), queryUrl.c_str());
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setConnectTimeout(kConnectTimeout);
    client->send(engine::HttpRequest{
        queryUrl, [handle = self](engine::HttpClient* answeredBy, engine::HttpResponse* answer) {
            if (CCLost* lost = *handle) {
                lost->onReqComplete(answeredBy, answer);
            }
        }});
}

void CCLost::onReqComplete(engine::HttpClient*, engine::HttpResponse* answer)
{
    if (answer == nullptr) {
        engine::log(">> query error: response is nil");
        reportFail();
        return;
    }
    if (!answer->succeeded) {
        engine::log(">> query error:%s", answer->errorText.c_str());
        reportFail();
        return;
    }
    response.assign(answer->body.begin(), answer->body.end());
    engine::log(">> query success:\n%s", response.c_str());
    parser();
}

void CCLost::parser()
{
    std::optional<UserInfo> granted;
    // Only the reading is inside the try block. The reports come after it, so an exception thrown
    // by the delegate is not mistaken for a bad document and reported a second time.
    try {
        granted = applyConfiguration(response, uid);
    } catch (const std::exception& error) {
        engine::log(">> cfg not applied: %s", error.what());
        granted.reset();
    }
    if (!granted) {
        reportFail();
        return;
    }
    if (delegate != nullptr) {
        // granted is a local of this call, so the reference stays valid even if the delegate
        // releases this object.
        delegate->onLostSuccess(*granted);
    }
}

void CCLost::reportFail()
{
    // A request may be made without a delegate; the outcome is then dropped, though the settings
    // and the version have still been stored.
    if (delegate != nullptr) {
        delegate->onLostFail("");
    }
}
