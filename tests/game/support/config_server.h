// The local HTTPS server of tools/ (its own CA, on 127.0.0.1) answering for the remote configuration, started
// once for the test program; and a count of the settings store's flushes.
#pragma once

#include "support/pack_server.h"
#include "game/support/capture.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class ConfigServer {
public:
    // Started on first use; proxies are switched off for the program so that 127.0.0.1 is reached directly.
    static ConfigServer& shared();

    bool running() const { return server_->running(); }
    // The base URL to which the package id is appended.
    const std::string& baseUrl() const { return server_->base(); }
    std::string configUrl() const;
    // The path of the configuration on the server.
    static std::string configPath();

    // The configuration document the server answers with.
    void serve(const std::string& body);
    // No document: the server answers 404.
    void withdraw();
    // A rule of the server for the configuration, for example "status 500", "stall 0" or "cut 20".
    bool rule(const std::string& kindAndNumber);
    // No rules, and the request log emptied.
    void reset();
    // "GET PATH STATUS" for every request since the last call (or reset).
    std::vector<std::string> requests() { return server_->requests(); }

    // The engine's HTTP client trusts the server's CA and gives up on a silent server within two seconds.
    // The engine's reset forgets both, so this follows every reset.
    void trust() const;

private:
    ConfigServer();

    TempFolder files_;
    TempFolder certs_;
    std::unique_ptr<PackServer> server_;
};

// How often the settings file was replaced, that is how often the store was flushed, since the last take().
class StoreFlushes {
public:
    explicit StoreFlushes(const std::string& storeFile);
    ~StoreFlushes();
    StoreFlushes(const StoreFlushes&) = delete;
    StoreFlushes& operator=(const StoreFlushes&) = delete;

    int take();

private:
    std::string name_;
    int watch_;
};

}  // namespace testsupport
