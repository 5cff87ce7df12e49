/*
 * Runs one shared local server that hands out the configuration as a file named after the package
 * id, and counts replacements of the settings file through inotify. serve() and withdraw() write
 * and delete that file, while rule() and reset() change how the server answers.
 */
#include "game/support/config_server.h"

#include "PackageId.h"

#include "engine/http_client.h"
#include "support/direct_connection.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace testsupport {

ConfigServer& ConfigServer::shared()
{
    // Created once and never deleted, so its destructor does not run at exit. The direct
    // connection is set up before the server starts.
    static ConfigServer* server = [] {
        testsupport::connectDirectly();
        return new ConfigServer();
    }();
    return *server;
}

ConfigServer::ConfigServer()
    : server_(std::make_unique<PackServer>(files_.path(), certs_.path()))
{
}

std::string ConfigServer::configUrl() const
{
    return baseUrl() + kPackageId;
}

std::string ConfigServer::configPath()
{
    return std::string("/") + kPackageId;
}

void ConfigServer::serve(const std::string& body)
{
    std::ofstream(files_.path() + kPackageId, std::ios::binary | std::ios::trunc) << body;
}

void ConfigServer::withdraw()
{
    std::filesystem::remove(files_.path() + kPackageId);
}

bool ConfigServer::rule(const std::string& kindAndNumber)
{
    const std::size_t space = kindAndNumber.find(' ');
    // Puts the path between the two parts: "status 500" is sent as "status", the path, then "500".
    // The space is required; without one substr throws.
    return server_->command(kindAndNumber.substr(0, space) + " " + configPath() + kindAndNumber.substr(space));
}

void ConfigServer::reset()
{
    server_->command("reset");
    // Fetching the log empties it; the result is dropped on purpose.
    server_->requests();
}

void ConfigServer::trust() const
{
    engine::HttpClient::getInstance()->setCaBundlePath(server_->caFile());
    engine::HttpClient::getInstance()->setTotalTimeout(std::chrono::seconds(2));
}

StoreFlushes::StoreFlushes(const std::string& storeFile)
    : name_(std::filesystem::path(storeFile).filename().string()), watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Watching both ends of the rename keeps the kernel from folding successive replacements into one event.
    inotify_add_watch(watch_, std::filesystem::path(storeFile).parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO);
}

StoreFlushes::~StoreFlushes()
{
    ::close(watch_);
}

int StoreFlushes::take()
{
    int flushes = 0;
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block, so read fails once no events are left and the loop ends.
    for (ssize_t got = ::read(watch_, buffer, sizeof buffer); got > 0; got = ::read(watch_, buffer, sizeof buffer)) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Only the arriving end of a rename counts; counting both would double each flush.
            if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name_ == event->name) {
                ++flushes;
            }
            // Events vary in length: the name follows the header, and len includes its padding.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return flushes;
}

}  // namespace testsupport
