// The local pack server of tools/ (pack_server.py) run by a test: its files, rules and request log.
#pragma once

#include "support/child_process.h"

#include <string>
#include <vector>

namespace testsupport {

class PackServer {
public:
    // Serves the files of root; its CA and certificate go to certs. Stopped at destruction.
    PackServer(const std::string& root, const std::string& certs);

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

    ChildProcess server_;
    std::string base_;
    std::string ca_;
};

}  // namespace testsupport
