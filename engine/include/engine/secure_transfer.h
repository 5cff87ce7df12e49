// The one set-up every libcurl transfer of the process runs with: HTTPS only, verified peers, bounded waits.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace engine {

// How long a transfer may wait. A zero connect timeout leaves libcurl's own; a zero total timeout is none.
struct TransferLimits {
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
    // The transfer fails when it moves fewer than stallBytesPerSecond for the whole stallDuration.
    long stallBytesPerSecond = 1;
    std::chrono::seconds stallDuration{30};
};

// The trusted roots of every secure transfer; empty means the system's store. Safe from any thread; back to
// empty at the test reset.
void setTransferCaBundle(const std::string& path);
std::string transferCaBundle();

// Runs libcurl's global set-up the first time, then sets on the handle: https as the only protocol, also
// for redirects (at most 8 followed), the peer's certificate and host name verified against
// transferCaBundle(), no signals, and the limits. False when the global set-up or any option failed:
// such a handle must not be performed. Applying again replaces the limits.
bool applySecureTransfer(CURL* handle, const TransferLimits& limits);

// A new handle with applySecureTransfer done, or null (nothing to release) when that failed.
CURL* newSecureTransfer(const TransferLimits& limits);

}  // namespace engine
