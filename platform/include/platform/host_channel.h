// The way out to the host: a static Java method called through JNI, or a sink when no JavaVM exists.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Receives the text of every message meant for the host while no JavaVM exists.
using HostMessageSink = std::function<void(const std::string& text)>;
// Installs a sink (an empty one drops the messages) and returns the one it replaced. Safe from any thread.
HostMessageSink setHostMessageSink(HostMessageSink sink);

// Calls the static method methodName "(Ljava/lang/String;)V" of className with text. When the class or
// the method cannot be found the message is dropped without a word, as the host asks.
void callHostStaticMethod(const char* className, const char* methodName, const std::string& text);

}  // namespace platform
