// The local pack server of tools/ (pack_server.py) run by a test: its files, rules and request log.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace assetstest {

class PackServer {
public:
    // Serves the files of root; its CA and certificate go to certs. Stopped at destruction.
    PackServer(const std::string& root, const std::string& certs);
    ~PackServer();
    PackServer(const PackServer&) = delete;
    PackServer& operator=(const PackServer&) = delete;

    bool running() const { return !base_.empty(); }
    // "https://127.0.0.1:PORT/"
    const std::string& base() const { return base_; }
    const std::string& caFile() const { return ca_; }

    // A command of the server ("status PATH CODE", "stall PATH BYTES", "cut PATH BYTES", "reset"); true on "ok".
    bool command(const std::string& line);
    // "GET PATH STATUS" for every request since the last call.
    std::vector<std::string> requests();

private:
    std::string readLine();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    std::string base_;
    std::string ca_;
};

}  // namespace assetstest
