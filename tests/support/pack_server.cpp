/*
 * Runs a Python server as a child process and learns its base address and CA file from what it
 * prints before "ready". After that, each request is one written line, and its answer is read up
 * to "ok". Answers don't name their command, so calls must not overlap.
 */
#include "support/pack_server.h"

namespace testsupport {

namespace {

// Only bounds the wait for the server's own start-up (it makes its certificates first) and its answers.
constexpr int answerWaitMilliseconds = 30000;

}  // namespace

PackServer::PackServer(const std::string& root, const std::string& certs)
    : server_({"python3", "-B", GAME_PACK_SERVER, "--root", root, "--certs", certs, "--lifetime", "900"})
{
    if (!server_.running()) {
        return;
    }
    // An empty line means a timeout or the end of output and stops the loop; base_ then stays
    // empty unless its line had already come.
    for (std::string line = readLine(); !line.empty() && line != "ready"; line = readLine()) {
        if (line.rfind("base ", 0) == 0) {
            base_ = line.substr(5);
        } else if (line.rfind("ca ", 0) == 0) {
            ca_ = line.substr(3);
        }
    }
}

std::string PackServer::readLine()
{
    return server_.readLine(answerWaitMilliseconds);
}

bool PackServer::command(const std::string& line)
{
    return server_.write(line + "\n") && readLine() == "ok";
}

std::vector<std::string> PackServer::requests()
{
    std::vector<std::string> lines;
    if (!server_.write("requests\n")) {
        return lines;
    }
    for (std::string line = readLine(); !line.empty() && line != "ok"; line = readLine()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
