// Title: the status bar along the top of the lobby and of every machine scene: chips, gems (lobby), level
// and experience bar (machines), the store, options and home buttons; it is the purchase observer, and it
// carries the observer of the host's "signStatus" message.
#pragma once

#include "purchaseObserver.h"

#include "engine/layer.h"

class CCBMFontEx;
class DataCenter;

namespace engine {
class Label;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace engine

class Title : public engine::Layer, public purchaseObserver {
public:
    // The lobby layout when inLobby, else the machine layout; never null.
    static Title* create(bool inLobby);

    // Clears DataCenter's purchase observer only while it is still this bar: the next scene's bar is made
    // before this one goes.
    ~Title() override;
    bool init() override;

    // The labels move to the balances: counting up when a balance rose, at once when it fell.
    void updateChipsAndGems();
    // The bar moves to the level's progress in 0.3 s and its text follows then. True when the shown level
    // had to change (it is set at once).
    bool updateExp();
    // A one-off glow over the level badge; a new one replaces the one still running.
    void breathTips();
    // The progress as text with one decimal and "%", set only when it changed.
    void updateProgress();
    void purchaseSucc() override;

    void menuAddChips(engine::Ref* sender);
    void menuAddGems(engine::Ref* sender);
    void menuOptions(engine::Ref* sender);
    void menuHome(engine::Ref* sender);

    // The player data, fetched at init.
    DataCenter* center = nullptr;
    bool inLobby = false;
    // Children of the bar, kept by the scene graph.
    CCBMFontEx* gemsLabel = nullptr;
    CCBMFontEx* levelLabel = nullptr;
    CCBMFontEx* chipsLabel = nullptr;
    engine::ProgressTimer* expBar = nullptr;
    // The level badge; the experience orbs fly to it.
    engine::Sprite* levelTips = nullptr;
    engine::Label* expPercentLabel = nullptr;
    // A gems display of the creator's, kept with gemsLabel; null unless the creator sets it. Not owned.
    CCBMFontEx* hudGemsLabel = nullptr;

private:
    // The dialog over the bar, with its origin at the origin of the bar's parent.
    void _openOverBar(engine::Node* dialog);
};
