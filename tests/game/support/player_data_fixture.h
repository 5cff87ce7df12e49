// A test fixture that starts the player data on a settings store in a throw-away folder.
#pragma once

#include "DataCenter.h"
#include "game/support/capture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testsupport {

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings folder of this test.
    std::string settingsFolder() const;
    // Ends the player data and reopens the store from its folder, as a new process would.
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
