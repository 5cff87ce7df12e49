// How long the asset-pack downloader may wait on the network: a process-wide setting, shortened by tests.
#pragma once

#include <chrono>
#include <cstddef>

namespace vornalt::extension2 {

struct AssetsTransferLimits {
    // The version check blocks the main loop: its whole fetch is bounded.
    std::chrono::milliseconds versionCheckTimeout{std::chrono::seconds(18)};
    // A longer version text fails the check.
    std::size_t versionTextLimit = 1024;
    // The pack transfer fails when it moves fewer than stallBytesPerSecond for the whole stallDuration.
    long stallBytesPerSecond = 1;
    std::chrono::seconds stallDuration{30};
};

// Read by every downloader when it is made. Main loop only; back to the defaults at the engine's test reset.
AssetsTransferLimits assetsTransferLimits();
void setAssetsTransferLimits(const AssetsTransferLimits& limits);

}  // namespace vornalt::extension2
