// A test fixture with a fresh headless engine whose settings store and writable path lie in a throw-away
// folder; the player data starts from that store.
#pragma once

#include "DataCenter.h"
#include "game/support/capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testsupport {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings folder of this test.
    std::string settingsFolder() const;
    // Resets the engine, ends the player data and reopens the store from its folder, as a new process would.
    void restartStore();
    // A new process whose store holds exactly these strings; returns its player data, with the
    // messages and log lines of its start forgotten.
    DataCenter* startWith(const std::map<std::string, std::string>& saved);
    // A new process on the current store; what it sends and logs while starting is captured.
    DataCenter* restart();

    TempFolder folder;
    HostMessageCapture host;
    LogCapture log;
};

}  // namespace testsupport
