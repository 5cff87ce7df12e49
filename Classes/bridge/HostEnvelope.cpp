/*
 * Converts between a message's name and parameters and the JSON text exchanged with the host.
 * Outgoing text is built from a string map, while incoming text is only split into its two
 * members, whose types are left for the receiver to check.
 */
#include "bridge/HostEnvelope.h"

#include "bridge/HostJson.h"

#include <json/writer.h>

namespace {

const char* const kNameMember = "calling_method_name";
const char* const kParamsMember = "calling_method_params";

}  // namespace

std::string HostEnvelope::build(const std::string& name, const HostParams* params)
{
    Json::Value envelope(Json::objectValue);
    envelope[kNameMember] = name;
    if (params != nullptr) {
        // Starts as null and turns into an object at the first key. A null params pointer leaves
        // the member out altogether.
        Json::Value converted;
        for (const auto& [key, value] : *params) {
            converted[key] = value;
        }
        envelope[kParamsMember] = converted;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    // Non-ASCII characters are escaped, so the text is plain ASCII on its way through JNI.
    builder["emitUTF8"] = false;
    return Json::writeString(builder, envelope);
}

bool HostEnvelope::read(const std::string& text, Json::Value& name, Json::Value& params)
{
    Json::Value root;
    if (!hostjson::parse(text, root) || !root.isObject()) {
        return false;
    }
    name = hostjson::member(root, kNameMember);
    params = hostjson::member(root, kParamsMember);
    return true;
}
