/*
 * Moves the shared player data and the headless engine into a known state, and turns window cells
 * into the layout points at which a resting reel shows them.
 */
#include "view_test_support.h"

#include "engine/settings_store.h"
#include "engine/testing/headless.h"

namespace view_test {

ObservedCall& RecordingObserver::record(const std::string& name)
{
    ObservedCall call;
    call.name = name;
    call.frame = engine::headless::frameCount();
    calls.push_back(call);
    // The reference points into the vector, so fill it in before the next call is recorded.
    return calls.back();
}

Balances balances()
{
    DataCenter* data = DataCenter::sharedCenter();
    return {data->getChips(), data->getGems(), data->getXp()};
}

void setBalances(int64_t chips, int64_t gems, int multiplier)
{
    DataCenter* data = DataCenter::sharedCenter();
    // Taking off the whole balance first makes the result exact: from 700 to 50 is minus 700, plus
    // 50.
    data->subChips(data->getChips());
    data->addChips(chips);
    data->subGems(data->getGems());
    data->addGems(gems);
    data->boostMultiplier = multiplier;
}

void resetEngine()
{
    // Read before the reset, since the store is reopened from it afterwards.
    const std::string folder = engine::SettingsStore::getInstance()->getFolder();
    engine::headless::reset();
    engine::SettingsStore::getInstance()->open(folder);
}

engine::Vec2 restingCellCentre(int row, int reel)
{
    // Row 0 has the highest y: row 3 of reel 0 gives (207.5, 176).
    return {207.5f + 136.0f * static_cast<float>(reel), 512.0f - 112.0f * static_cast<float>(row)};
}

std::vector<engine::Vec2> restingPositionsOf(const slot_test::Rows& rows, int id)
{
    std::vector<engine::Vec2> found;
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 3; row >= 0; --row) {
            if (rows[row][reel] == id) {
                found.push_back(restingCellCentre(row, reel));
            }
        }
    }
    return found;
}

}  // namespace view_test
