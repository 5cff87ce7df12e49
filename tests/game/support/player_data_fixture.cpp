/*
 * Runs the player data on a settings store without resetting the whole headless engine: the reset
 * hooks alone stand for the end of a process. startWith() fills an emptied folder, and restart()
 * then opens it again, so the values pass through the disk.
 */
#include "game/support/player_data_fixture.h"

#include "engine/engine_hooks.h"
#include "engine/settings_store.h"

#include <filesystem>

namespace testsupport {

void PlayerDataTest::SetUp()
{
    ASSERT_FALSE(folder.path().empty());
    restartStore();
}

void PlayerDataTest::TearDown()
{
    engine::runResetHooks();
}

std::string PlayerDataTest::settingsFolder() const
{
    return folder.path() + "settings";
}

void PlayerDataTest::restartStore()
{
    engine::runResetHooks();
    engine::SettingsStore::getInstance()->open(settingsFolder());
}

DataCenter* PlayerDataTest::startWith(const std::map<std::string, std::string>& saved)
{
    engine::runResetHooks();
    std::error_code ignored;
    std::filesystem::remove_all(settingsFolder(), ignored);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->open(settingsFolder());
    for (const auto& [key, value] : saved) {
        store->setStringForKey(key, value);
    }
    // Must come before restart(), which runs the reset hooks and then reads the folder again.
    store->flush();
    DataCenter* data = restart();
    host.clear();
    log.clear();
    return data;
}

DataCenter* PlayerDataTest::restart()
{
    restartStore();
    host.clear();
    log.clear();
    return DataCenter::sharedCenter();
}

}  // namespace testsupport
