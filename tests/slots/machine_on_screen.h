// The stage of the machine picture tests: the machine stage drawn by the GL renderer into an offscreen
// surface, with frames read back, drawn again without time passing, and written as PNG files for people to
// look at.
#pragma once

#include "frame_difference.h"
#include "golden/offscreen_screen.h"
#include "machine_test_support.h"

#include "render_gl/rgb_image.h"

#include "engine/color.h"
#include "engine/geometry.h"

#include <memory>
#include <string>

namespace view_test {

class MachineOnScreen : public MachineStage {
protected:
    void TearDown() override;

    // A screen of width x height pixels (see useScreen) drawn offscreen by the GL renderer. False, with a
    // failure, when EGL or GL cannot be started.
    bool showOnScreen(int width, int height);

    // Runs one frame and reads what it drew.
    render_gl::RgbImage drawFrame();
    // Draws the scene again as it stands, no time passing (a frame would move scrolling reels on), and reads it.
    render_gl::RgbImage redraw();

    // Writes <name>.png into the build's folder of machine pictures; false, with a failure, when it cannot.
    bool writeShot(const std::string& name, const render_gl::RgbImage& image);
    // Removes <name>.png from that folder, if it is there (pictures of an earlier failure).
    void removeShot(const std::string& name);

    // The window of reel `reel` at rest (x 142 + 136 x reel, y 120, 131 x 448 in the 960 x 640 layout) in
    // window pixels: scaled, moved by the viewport and truncated as the GL view does.
    PixelRect restingWindowInPixels(int reel) const;
    // The pixel under a point of the 960 x 640 layout.
    engine::Color3B pixelAt(const render_gl::RgbImage& image, const engine::Vec2& layoutPoint) const;

    std::unique_ptr<testsupport::OffscreenScreen> screen;

private:
    static std::string shotPath(const std::string& name);
};

}  // namespace view_test
