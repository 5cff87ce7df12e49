// The stage of the picture tests: a stage of the game's tests drawn by the GL renderer into an offscreen
// surface, its frames compared with the goldens in tests/pictures/golden/.
#pragma once

#include "golden/golden_image.h"
#include "golden/offscreen_screen.h"

#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace picture_test {

inline const testsupport::GoldenFolders kGoldenFolders{GAME_GOLDEN_DIR, GAME_RENDER_OUTPUT_DIR};

// Stage is a fixture of the game's tests. Every engine reset it makes puts a recording renderer back, so a
// test opens the screen after its last reset (after startStage or restart).
template <class Stage>
class OnScreen : public Stage {
protected:
    // A screen of width x height pixels drawn offscreen, with the design resolution the start-up would
    // choose for it. False, with a failure, when EGL or GL cannot be started.
    bool openScreen(int width, int height)
    {
        // One context at a time: the surface of an earlier screen would leave none current as it goes.
        screen.reset();
        screen = testsupport::OffscreenScreen::open(width, height);
        if (screen == nullptr) {
            return false;
        }
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        engine::headless::setFrameSize(w, h);
        if (w / 960.0f >= h / 640.0f) {
            engine::headless::setDesignResolution(w * 640.0f / h, 640.0f);
        } else {
            engine::headless::setDesignResolution(960.0f, h * 960.0f / w);
        }
        return true;
    }

    // Runs the frames of this many seconds of the fixed step (at least one) and reads what the last drew.
    render_gl::RgbImage frameAfter(double seconds)
    {
        const long frames = std::max(1L, std::lround(seconds / engine::headless::frameDt()));
        engine::headless::step(static_cast<int>(frames - 1));
        return screen->drawFrame();
    }

    static ::testing::AssertionResult matchesGolden(const std::string& name, const render_gl::RgbImage& frame)
    {
        return testsupport::matchesGolden(kGoldenFolders, name, frame);
    }

    std::unique_ptr<testsupport::OffscreenScreen> screen;
};

}  // namespace picture_test
