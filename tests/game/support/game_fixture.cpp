/*
 * Gives each test an engine whose state lies in its own temporary folder. Saved strings reach the
 * player data by way of the disk: startWith() writes and flushes them, then restart() resets the
 * engine and reopens the same folder before the player data is asked for.
 */
#include "game/support/game_fixture.h"

#include "engine/file_utils.h"
#include "engine/settings_store.h"
#include "engine/testing/headless.h"

#include <filesystem>

namespace testsupport {

void GameTest::SetUp()
{
    // An empty path means the folder could not be made; going on would put "settings" relative to
    // the working directory.
    ASSERT_FALSE(folder.path().empty());
    restartStore();
}

void GameTest::TearDown()
{
    engine::headless::reset();
}

std::string GameTest::settingsFolder() const
{
    return folder.path() + "settings";
}

void GameTest::restartStore()
{
    engine::headless::reset();
    engine::FileUtils::getInstance()->setWritablePath(folder.path() + "writable");
    engine::SettingsStore::getInstance()->open(settingsFolder());
}

DataCenter* GameTest::startWith(const std::map<std::string, std::string>& saved)
{
    engine::headless::reset();
    std::error_code ignored;
    std::filesystem::remove_all(settingsFolder(), ignored);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(settingsFolder());
    for (const auto& [key, value] : saved) {
        store->setStringForKey(key, value);
    }
    store->flush();
    DataCenter* data = restart();
    host.clear();
    log.clear();
    return data;
}

DataCenter* GameTest::restart()
{
    restartStore();
    host.clear();
    log.clear();
    return DataCenter::sharedCenter();
}

}  // namespace testsupport
