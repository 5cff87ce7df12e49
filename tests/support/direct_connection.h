// The tests' servers listen on the loopback: a proxy named by the environment must not stand between.
#pragma once

namespace testsupport {

// Drops the proxy settings of the environment (and their exceptions) for the rest of the process.
void connectDirectly();

}  // namespace testsupport
