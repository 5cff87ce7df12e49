// HostEnvelope: the JSON envelope {"calling_method_name", "calling_method_params"} of every host message.
#pragma once

#include <json/value.h>

#include <map>
#include <string>

// Parameters of a message to the host: every value travels as a JSON string.
using HostParams = std::map<std::string, std::string>;

class HostEnvelope {
public:
    // Indented JSON text with the name and, when params is given, the parameters (an empty dictionary
    // gives the null value).
    static std::string build(const std::string& name, const HostParams* params);

    // Reads envelope text from the host. False when it does not parse or is not an object; otherwise name
    // is the name member and params the parameter member (null when absent), both as they were sent.
    static bool read(const std::string& text, Json::Value& name, Json::Value& params);
};
