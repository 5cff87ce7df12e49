// A stage for the dialog, status-bar and panel tests: a running scene in the standard shape on a chosen
// screen, the stand-in resources, and what the last frame drew and the audio played, in layout points.
#pragma once

#include "game/support/game_fixture.h"

#include "engine/geometry.h"
#include "engine/layer.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class UiStage : public GameTest {
protected:
    void SetUp() override;

    // A new process whose store holds these strings (see startWith), on the 960 x 640 stage.
    DataCenter* startStage(const std::map<std::string, std::string>& saved);
    // A new process on the current store (see restart), on the 960 x 640 stage.
    DataCenter* restartStage();
    // A new running scene in the standard shape on a screen of this many pixels, with the design resolution
    // the start-up would choose; layout is its 960 x 640 layer.
    void stageOn(float width, float height);

    // A layout point as the screen's design point, and a tap there.
    static engine::Vec2 onScreen(const engine::Vec2& layoutPoint);
    static void tapLayout(const engine::Vec2& layoutPoint);

    // The centres of the pictures of this image file drawn in the last frame, in layout points.
    static std::vector<engine::Vec2> drawnAt(const std::string& image);
    static bool drawn(const std::string& image) { return !drawnAt(image).empty(); }
    // Whether a picture of this image was drawn centred at the layout point (within 0.01 points).
    static bool drawnAt(const std::string& image, const engine::Vec2& centre);
    // The texts drawn in the last frame with that font (a .fnt file or a system font name).
    static std::vector<std::string> textsIn(const std::string& font);

    // The sound names (without folder and extension) played as effects since the last clear.
    static std::vector<std::string> effectsPlayed();
    static void clearAudio();

    engine::Layer* layout = nullptr;
};

}  // namespace testsupport
