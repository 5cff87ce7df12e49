/*
 * Runs the Python pack server as a child process and talks to it in lines over two pipes, one to
 * its standard input and one from its standard output. The constructor blocks until the server
 * says "ready", collecting its address and CA file on the way; an address that never came is what
 * makes running() false. Each later call writes one command and reads its answer to the end, so
 * the next call starts on a fresh line.
 */
#include "assets/support/pack_server.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace assetstest {

namespace {

// Only bounds the wait for the server's own start-up (it makes its certificates first) and its answers.
constexpr int answerWaitMilliseconds = 30000;

}  // namespace

PackServer::PackServer(const std::string& root, const std::string& certs)
{
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe ends are close-on-exec, and only these duplicates stay open in the child. Otherwise
    // it would hold the write end of its own input and never see it close.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    std::vector<std::string> arguments{"python3", "-B", GAME_PACK_SERVER, "--root", root, "--certs", certs,
                                       "--lifetime", "900"};
    // These pointers refer into the strings of arguments, which must stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    // An empty line means a timeout or a closed pipe. After a failed spawn no writer is left, so
    // the loop ends at once.
    for (std::string line = readLine(); !line.empty() && line != "ready"; line = readLine()) {
        if (line.rfind("base ", 0) == 0) {
            base_ = line.substr(5);
        } else if (line.rfind("ca ", 0) == 0) {
            ca_ = line.substr(3);
        }
    }
}

// The input is closed before the wait, so the child sees the end of its commands; waitpid then
// reaps it.
PackServer::~PackServer()
{
    if (input_ >= 0) {
        ::close(input_);
    }
    if (output_ >= 0) {
        ::close(output_);
    }
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::string PackServer::readLine()
{
    // One read may bring part of a line or several, so the rest stays in pending_ for the next
    // call. The timeout bounds each wait for data, not the whole line.
    pollfd waitFor{output_, POLLIN, 0};
    while (pending_.find('\n') == std::string::npos && ::poll(&waitFor, 1, answerWaitMilliseconds) > 0) {
        char chunk[256];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        pending_.append(chunk, static_cast<std::size_t>(got));
    }
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) {
        return "";
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

bool PackServer::command(const std::string& line)
{
    const std::string text = line + "\n";
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return false;
    }
    return readLine() == "ok";
}

std::vector<std::string> PackServer::requests()
{
    std::vector<std::string> lines;
    if (::write(input_, "requests\n", 9) != 9) {
        return lines;
    }
    for (std::string line = readLine(); !line.empty() && line != "ok"; line = readLine()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace assetstest
