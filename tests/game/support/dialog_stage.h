// A fixture for the dialogs: the stand-in resources, a wide screen, and a running scene of the standard
// shape whose layer hosts the dialog under test next to a scene button of its own.
#pragma once

#include "game/support/game_fixture.h"

#include "engine/layer.h"
#include "engine/menu_item.h"

#include <cstddef>
#include <string>

namespace testsupport {

class DialogStage : public GameTest {
protected:
    void SetUp() override;

    // After a restart (which resets the engine): the resource root, the screen and a fresh scene, run and
    // entered in place of any scene queued since (an application launch queues its start-up scene); taps on
    // the scene button are counted from here, and the log is empty.
    void openStage();

    // Taps the centre of a node as the player would, through the dispatcher.
    void tapOn(const engine::Node* node);
    // Times the sound effect of that name (without extension) was played since the stage opened.
    std::size_t effectCount(const std::string& name) const;
    // Every log line since the stage opened is the game's own note of a save or of a host message, so no
    // resource was missing.
    bool onlySavesAndMessagesLogged() const;

    // The scene's layer, 960 x 640 at the layout offsets.
    engine::Layer* layer = nullptr;
    // A button of the scene itself, under any dialog.
    engine::MenuItem* sceneButton = nullptr;
    int sceneButtonTaps = 0;
};

}  // namespace testsupport
