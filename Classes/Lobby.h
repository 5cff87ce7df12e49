// Lobby: the hub scene's base layer: the status bar, the timed bonus, the prompts at entry, the back key,
// and the music stop on leaving. The machine cards come from the lobby that derives from it.
#pragma once

#include "engine/layer.h"

class CCBMFontEx;
class Title;

namespace engine {
class Event;
class Label;
class MenuItemSprite;
class ParticleSystem;
class ProgressTimer;
class Ref;
}  // namespace engine

class Lobby : public engine::Layer {
public:
    // A card's button calls this with itself as sender.
    virtual void menuSlots(engine::Ref* sender) = 0;

    bool init() override;
    void onExit() override;
    // The back key tells the host that the game shuts down, then ends it.
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    // Collects the bonus while it is ready: credits it once and starts the next hour.
    void menuBonus(engine::Ref* sender);
    // Once a second while the bonus is not ready: the bar and the countdown, and the bonus made ready
    // once an hour has passed since the last collection.
    void _updateTimer(float dt);

    // The level the lobby goes by: the player's level, with the top level (which the player data counts
    // as 0) standing above every other.
    static int lobbyLevel();

    // Children of the lobby, kept by the scene graph.
    engine::Label* timerLabel = nullptr;
    CCBMFontEx* bonusLabel = nullptr;
    engine::MenuItemSprite* bonusButton = nullptr;
    engine::ProgressTimer* timerBar = nullptr;
    Title* title = nullptr;
    engine::ParticleSystem* coinBurst = nullptr;

private:
    void makeBonusReady();
    void openEntryPrompts();
};
