// Writing whole buffers to file descriptors, retrying short and interrupted writes.
#pragma once

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace engine {

// False when the system refuses a write; errno tells why.
inline bool writeAll(int descriptor, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = ::write(descriptor, bytes + written, size - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace engine
