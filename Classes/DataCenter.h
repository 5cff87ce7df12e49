// DataCenter: the player's progress (balances, levels, bets, store credits), its persistence and host messages.
#pragma once

#include "UserInfo.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NDKInfoObserverNode;
class purchaseObserver;

class DataCenter {
public:
    // The one instance, created on the first call from the saved state; it lives for the process.
    static DataCenter* sharedCenter();

    int64_t getChips() const { return user.chips; }
    int64_t getGems() const { return user.gems; }
    int64_t getXp() const { return user.xp; }
    int64_t getPuzzleWild() const { return user.puzzleWild; }
    int64_t getPuzzleMiddle() const { return user.puzzleMiddle; }

    // Adds and saves; a sum beyond the 64-bit range stops at the limit.
    void addChips(int64_t amount);
    void addGems(int64_t amount);
    void addXp(int64_t amount);
    void addPuzzleWild(int amount);
    void addPuzzleMiddle(int amount);
    // False, with nothing changed or saved, when the balance would go below 0; else subtracts and saves.
    bool subChips(int64_t amount);
    bool subGems(int64_t amount);
    bool subPuzzleWild(int amount);
    bool subPuzzleMiddle(int amount);

    // The level of the current experience; 0 once it reaches the end of the last level.
    int getLevel() const;
    // The share of the current level done, in [0, 1].
    float getLevelProgress() const;
    int getMaxBetIndex(int level) const;
    // The total bet at an index from 0 to 11.
    int64_t getBet(int index) const;
    void setExpBonus(int64_t totalBet);
    int64_t getExpBonus() const { return expBonus; }
    int64_t getDailyBonus(int level) const;
    void setDaliyBonusTime(int64_t seconds);
    int64_t getDaliyBonusTime() const { return user.dailyBonusTime; }
    bool isNewInstaller() const { return newInstaller; }

    // Credits a bought store item, then tells the purchase observer.
    void purchaseSuccess(const std::string& sku);
    // Whether purchaseSuccess credits anything for this item.
    bool creditsItem(const std::string& sku) const;

    // Messages to the host.
    void awsSaveUserdata();
    void awsSubmitScore();
    void awsSubmitExp();
    void awsShutdown();
    void wspFlush();

    // The registry of host-message observer nodes, one per key; it owns none of them.
    void addNON(NDKInfoObserverNode* node);
    void removeNON(const std::string& key);
    void notifyNONs(const Json::Value& name, const Json::Value& params);

    // Active booster multiplier, 1 = none; not saved.
    int boostMultiplier = 1;
    // Scripted first windows, consumed front first by the spin; filled once on a fresh install.
    std::vector<std::string> newInstallerSymbols;
    // The current status bar; not owned.
    purchaseObserver* purchaseObs = nullptr;

private:
    DataCenter();
    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    void _fillTables();
    void _read();
    void _save();
    // Every balance change goes through these two, so each saves the whole state once.
    void _addAndSave(int64_t& balance, int64_t amount);
    bool _subtractAndSave(int64_t& balance, int64_t amount);

    std::map<int, int64_t> levelXp;
    std::vector<int64_t> bets;
    std::map<int64_t, int64_t> expBonusByBet;
    UserInfo user;
    int64_t expBonus = 0;
    bool newInstaller = false;
    std::map<std::string, int64_t> skuAmounts;
    std::map<std::string, NDKInfoObserverNode*> nons;
};
