#include "bridge/NDKHelper.h"

#include "DataCenter.h"
#include "bridge/HostEnvelope.h"
#include "bridge/HostJson.h"

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "platform/android_log.h"

namespace {

const char* const kBridgeLogTag = "NDKHelper";
// Far above any message the host sends; a larger text is not even read.
const std::size_t kLargestHostMessage = 64 * 1024;

}  // namespace

void NDKHelper::receiveFromHost(const std::string& envelopeText)
{
    if (envelopeText.size() > kLargestHostMessage) {
        engine::log("host message dropped: %zu bytes, more than %zu", envelopeText.size(), kLargestHostMessage);
        return;
    }
    platform::androidLogPrint(platform::ANDROID_LOG_DEBUG, kBridgeLogTag, "%s", envelopeText.c_str());
    Json::Value name;
    Json::Value params;
    if (!HostEnvelope::read(envelopeText, name, params)) {
        engine::log("root is null");
        return;
    }
    if (!hostjson::holdsOnlyValidText(name) || !hostjson::holdsOnlyValidText(params)) {
        engine::log("host message refused: a text in it is not valid UTF-8 or holds a NUL");
        return;
    }
    platform::androidLogPrint(platform::ANDROID_LOG_DEBUG, kBridgeLogTag, "%s", envelopeText.c_str());
    engine::MainThreadQueue::post([name, params] { HandleMessage(name, params); });
}

void NDKHelper::HandleMessage(const Json::Value& name, const Json::Value& params)
{
    // Checked before asText, which would turn a number such as 5 into the name "5".
    if (!name.isString()) {
        return;
    }
    const std::string messageName = hostjson::asText(name);
    engine::log(">> HandleMessage:%s", messageName.c_str());
    // Absent or non-object parameters become an empty object, so the reads below give "" or 0, and
    // observers receive an object in every case.
    const Json::Value parameters = hostjson::objectOrEmpty(params);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (messageName == "purchase") {
        const std::string sku = hostjson::readText(parameters, "sku");
        engine::log("purchase sku:%s", sku.c_str());
        DataCenter::sharedCenter()->purchaseSuccess(sku);
    } else if (messageName == "recvSTI") {
        const int sti = hostjson::readInt(parameters, "sti");
        engine::log("recv sti:%d", sti);
        store->setIntegerForKey("sti", sti);
        store->flush();
    } else if (messageName == "recvUUID") {
        const std::string uuid = hostjson::readText(parameters, "uuid");
        engine::log("recv uuid:%s", uuid.c_str());
        store->setStringForKey("uuid", uuid);
        store->flush();
        engine::log("recv uuid:%s", uuid.c_str());
    } else {
        // Observers get the name as the JSON value, which onMessage compares with its key.
        DataCenter::sharedCenter()->notifyNONs(name, parameters);
    }
}
