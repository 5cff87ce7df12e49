// DataCenter's saved state in the settings store and the messages that tell the host about it.
#include "DataCenter.h"

#include "Util.h"
#include "bridge/SendMessageWithParams.h"

#include "engine/log.h"
#include "engine/settings_store.h"

namespace {

// These names are the saved format: under a changed name the stored value would no longer be
// found, and a changed chips key would make existing players look like fresh installs.
const char* const kChipsKey = "chips";
const char* const kXpKey = "exp";
const char* const kBonusTimeKey = "time";
const char* const kGemsKey = "gems";
const char* const kPuzzleWildKey = "pw";
const char* const kPuzzleMiddleKey = "pm";

const int64_t kFreshInstallChips = 3000;
const int64_t kFreshInstallGems = 10;
const char* const kFirstWindowScript = "1,1,1,3,4,2,2,2,5,6,3,3,3,7,8,4,4,4,4,4";

}  // namespace

// Fills user from the store, or with the starting balances when there is no save yet. It writes
// nothing itself; the constructor saves right after it.
void DataCenter::_read()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const std::string chips = store->getStringForKey(kChipsKey, "");
    // The chips entry doubles as the sign that a save exists. A player who has spent everything is
    // stored as a number, not as empty text, and so is not taken for a new one.
    if (chips.empty()) {
        user = UserInfo{};
        user.chips = kFreshInstallChips;
        user.gems = kFreshInstallGems;
        newInstaller = true;
        // The whole script is queued as one entry, and only on this path, so a start from an
        // existing save leaves the queue empty.
        newInstallerSymbols.push_back(kFirstWindowScript);
        return;
    }
    newInstaller = false;
    user.chips = Util::atollEx(chips);
    // Only chips is known to be present here; any other missing key hands atollEx an empty string.
    user.xp = Util::atollEx(store->getStringForKey(kXpKey, ""));
    user.dailyBonusTime = Util::atollEx(store->getStringForKey(kBonusTimeKey, ""));
    user.gems = Util::atollEx(store->getStringForKey(kGemsKey, ""));
    user.puzzleWild = Util::atollEx(store->getStringForKey(kPuzzleWildKey, ""));
    user.puzzleMiddle = Util::atollEx(store->getStringForKey(kPuzzleMiddleKey, ""));
}

// Writes all six values whichever one changed, then flushes once. The text forms are made first
// because the store and the log lines both use them.
void DataCenter::_save()
{
    const std::string chips = Util::int2Str(user.chips);
    const std::string xp = Util::int2Str(user.xp);
    const std::string bonusTime = Util::int2Str(user.dailyBonusTime);
    const std::string gems = Util::int2Str(user.gems);
    const std::string puzzleWild = Util::int2Str(user.puzzleWild);
    const std::string puzzleMiddle = Util::int2Str(user.puzzleMiddle);

    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStringForKey(kChipsKey, chips);
    store->setStringForKey(kXpKey, xp);
    store->setStringForKey(kBonusTimeKey, bonusTime);
    store->setStringForKey(kGemsKey, gems);
    store->setStringForKey(kPuzzleWildKey, puzzleWild);
    store->setStringForKey(kPuzzleMiddleKey, puzzleMiddle);
    // A failed flush leaves the values in the store, so the next save or the background flush writes them.
    const bool flushed = store->flush();

    // The host keeps its own copy, so it hears of the balance whether or not the disk took it.
    awsSaveUserdata();
    // The flush result only picks the log line; the values in memory stay changed either way.
    if (flushed) {
        engine::log(">>info saved:chips:%s, gems:%s, exp:%s, time:%s, pw:%s, pm:%s", chips.c_str(), gems.c_str(),
                    xp.c_str(), bonusTime.c_str(), puzzleWild.c_str(), puzzleMiddle.c_str());
    } else {
        engine::log(">>error: not saved, kept to write again:chips:%s, gems:%s, exp:%s, time:%s, pw:%s, pm:%s",
                    chips.c_str(), gems.c_str(), xp.c_str(), bonusTime.c_str(), puzzleWild.c_str(),
                    puzzleMiddle.c_str());
    }
}

// Sends chips and experience only; the other four saved values are not part of the message.
void DataCenter::awsSaveUserdata()
{
    SendMessageWithParams("wsp_save_ud", HostParams{{"ud-chips", Util::int2Str(user.chips)},
                                                    {"ud-exp", Util::int2Str(user.xp)}});
}

// Shares its message name with awsSubmitExp, so the parameter key alone tells the host which
// number it received.
void DataCenter::awsSubmitScore()
{
    SendMessageWithParams("lb_save_score", HostParams{{"ud-chips", Util::int2Str(user.chips)}});
}

void DataCenter::awsSubmitExp()
{
    SendMessageWithParams("lb_save_score", HostParams{{"ud-exp", Util::int2Str(user.xp)}});
}

void DataCenter::awsShutdown()
{
    SendMessageWithParams("aws_shutdown");
}

void DataCenter::wspFlush()
{
    SendMessageWithParams("wsp_flush");
}
