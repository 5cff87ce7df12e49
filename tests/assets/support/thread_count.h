// The number of threads the test process runs now, from /proc.
#pragma once

#include <cstddef>
#include <filesystem>

namespace assetstest {

inline std::size_t threadCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

}  // namespace assetstest
