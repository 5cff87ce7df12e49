/*
 * Wraps a named message in an envelope and passes it to a static method of the host class. Both
 * overloads share one path.
 */
#include "bridge/SendMessageWithParams.h"

#include "engine/log.h"
#include "platform/host_channel.h"

namespace {

const char* const kHostClass = "com/easyndk/classes/AndroidNDKHelper";
const char* const kHostMethod = "RecieveCppMessage";

void send(const std::string& name, const HostParams* params)
{
    engine::log(">> SendMessageWithParams:%s", name.c_str());
    if (name.empty()) {
        return;
    }
    platform::callHostStaticMethod(kHostClass, kHostMethod, HostEnvelope::build(name, params));
}

}  // namespace

void SendMessageWithParams(const std::string& name)
{
    // The null pointer makes the envelope omit the parameter member.
    send(name, nullptr);
}

void SendMessageWithParams(const std::string& name, const HostParams& params)
{
    send(name, &params);
}
