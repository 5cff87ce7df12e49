/*
 * Starts a program with pipes as its standard input and output and keeps the opposite ends. write
 * sends text unchanged, while readLine gathers chunks and hands out one line at a time. The
 * destructor hangs up, then reaps the child.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(std::vector<std::string> arguments)
{
    int input[2];
    int output[2];
    // Close-on-exec keeps the parent's ends out of the child, which would otherwise hold its own
    // input open; the copies made on 0 and 1 lose the flag.
    if (arguments.empty() || ::pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    // The parent drops the child's ends: with output[1] still open here, readLine would never see
    // the output end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
}

ChildProcess::~ChildProcess()
{
    // Closed before waitpid, since a child that reads until its input ends would otherwise keep
    // the wait from returning.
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

std::string ChildProcess::readLine(int waitMilliseconds)
{
    pollfd waitFor{output_, POLLIN, 0};
    while (pending_.find('\n') == std::string::npos && ::poll(&waitFor, 1, waitMilliseconds) > 0) {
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
    // From "ready\nba" this returns "ready" and keeps "ba", which the next call searches before it
    // polls.
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

bool ChildProcess::write(const std::string& text)
{
    return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace testsupport
