// NDKHelper: messages from the host, taken in on any thread and dispatched one at a time on the main loop.
#pragma once

#include <json/value.h>

#include <string>

class NDKHelper {
public:
    // The host's message entry: reads the envelope on the calling thread and hands the message over to
    // the main loop. Text that is not an envelope object is dropped with "root is null"; text over 64 KiB
    // is dropped unread, and a message holding a text that is not valid UTF-8 or holds a NUL is refused,
    // each with its own log line.
    static void receiveFromHost(const std::string& envelopeText);

    // Dispatches one message on the main loop: store purchases, the two stored identifiers, and every
    // other name to the observer nodes.
    static void HandleMessage(const Json::Value& name, const Json::Value& params);
};
