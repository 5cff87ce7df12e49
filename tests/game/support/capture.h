// Test helpers that watch the game from outside: host messages, log lines and a throw-away folder.
#pragma once

#include "support/log_capture.h"

#include <json/value.h>

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// One message as the host received it.
struct HostMessage {
    std::string text;
    Json::Value name;
    Json::Value params;
    bool hasParams = false;
};

// Records every message meant for the host while it lives (there is no JavaVM in the tests).
class HostMessageCapture {
public:
    HostMessageCapture();
    ~HostMessageCapture();
    HostMessageCapture(const HostMessageCapture&) = delete;
    HostMessageCapture& operator=(const HostMessageCapture&) = delete;

    std::vector<HostMessage> messages() const;
    // The messages with that name, in the order sent.
    std::vector<HostMessage> named(const std::string& name) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<HostMessage> messages_;
};

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
