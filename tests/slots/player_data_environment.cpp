// Gives every slot test process a settings store in its own temporary folder before the player data is
// first used, removes the folder at the end, and starts every test with no queued script and no tokens.
#include "slot_test_support.h"

#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PlayerDataEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "slots_tests_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        engine::SettingsStore::getInstance()->open(folder_ + "/settings");
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::string folder_;
};

class NoScriptNoTokensEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override
    {
        slot_test::LogCapture quiet;
        slot_test::playerWith(0, 0);
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PlayerDataEnvironment);

[[maybe_unused]] const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoScriptNoTokensEachTest);
    return true;
}();

}  // namespace
