// SendMessageWithParams: sends one named message to the host, with or without parameters.
#pragma once

#include "bridge/HostEnvelope.h"

#include <string>

void SendMessageWithParams(const std::string& name);
void SendMessageWithParams(const std::string& name, const HostParams& params);
