// A helper program run by a test (a local server, say), talked to through its standard input and output
// line by line; its input is closed at destruction, which tells it to end, and then it is waited for.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

class ChildProcess {
public:
    // Runs arguments[0], found on the PATH; running() is false when it could not be started.
    explicit ChildProcess(std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // The next line it writes, without its end; empty when none comes within the wait or the output ends.
    std::string readLine(int waitMilliseconds);
    // Writes the text to its input; false when it could not take it whole.
    bool write(const std::string& text);

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace testsupport
