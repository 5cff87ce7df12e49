// grevo: the game on the desktop. See runnerUsage() for the options.
#include "game_runner.h"
#include "runner_options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<desktop::RunnerOptions> options = desktop::parseRunnerOptions(arguments, error);
    // Status 2 tells a command-line mistake from the 1 that runGame() returns on failure.
    if (!options) {
        std::fprintf(stderr, "grevo: %s\n%s", error.c_str(), desktop::runnerUsage());
        return 2;
    }
    // Reached only when the whole line was understood, so a mistake elsewhere wins over a request
    // for help.
    if (options->helpAsked) {
        std::fputs(desktop::runnerUsage(), stdout);
        return 0;
    }
    return desktop::runGame(*options);
}
