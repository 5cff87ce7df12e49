/*
 * Runs a machine scene on an offscreen GL screen, reads its frames as images and maps layout
 * positions to pixels of them. showOnScreen must have returned true before drawFrame or redraw,
 * which use the screen without a check. The pixel mappings read scale and viewport from the
 * director's current view, so they hold for the screen size in use at the time of the call.
 */
#include "machine_on_screen.h"

#include "render_gl/png_file.h"

#include "Util.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/gl_view.h"

#include <cmath>
#include <filesystem>

namespace view_test {

namespace {

const engine::GLView& view()
{
    return *engine::Director::getInstance()->getOpenGLView();
}

}  // namespace

void MachineOnScreen::TearDown()
{
    // The engine's reset lets the GL renderer go while its context still lives.
    MachineStage::TearDown();
    screen.reset();
}

bool MachineOnScreen::showOnScreen(int width, int height)
{
    screen = testsupport::OffscreenScreen::open(width, height);
    // The screen stays null here, so the caller must not go on to draw.
    if (screen == nullptr) {
        return false;
    }
    useScreen(static_cast<float>(width), static_cast<float>(height));
    return true;
}

render_gl::RgbImage MachineOnScreen::drawFrame()
{
    return screen->drawFrame();
}

render_gl::RgbImage MachineOnScreen::redraw()
{
    return screen->redraw();
}

std::string MachineOnScreen::shotPath(const std::string& name)
{
    return std::string(GAME_MACHINE_PICTURE_DIR) + "/" + name + ".png";
}

bool MachineOnScreen::writeShot(const std::string& name, const render_gl::RgbImage& image)
{
    const std::string folder = GAME_MACHINE_PICTURE_DIR;
    if (!engine::FileUtils::createDirectories(folder)) {
        ADD_FAILURE() << "the folder " << folder << " cannot be made";
        return false;
    }
    const std::string path = shotPath(name);
    if (!render_gl::writePng(image, path)) {
        ADD_FAILURE() << path << " cannot be written";
        return false;
    }
    return true;
}

void MachineOnScreen::removeShot(const std::string& name)
{
    // With an error code the call does not throw on a file system error, and a missing file is no
    // error.
    std::error_code ignored;
    std::filesystem::remove(shotPath(name), ignored);
}

PixelRect MachineOnScreen::restingWindowInPixels(int reel) const
{
    // Reels stand 136 apart and are 131 wide, leaving a gap of 5. At scale 1 without offsets, reel
    // 2 starts at x 414.
    const float left = 142.0f + 136.0f * static_cast<float>(reel) + Util::offsetX();
    const float bottom = 120.0f + Util::offsetY();
    const engine::Rect& viewport = view().getViewPortRect();
    return {static_cast<int>(std::trunc(left * view().getScaleX() + viewport.origin.x)),
            static_cast<int>(std::trunc(bottom * view().getScaleY() + viewport.origin.y)),
            static_cast<int>(std::trunc(131.0f * view().getScaleX())),
            static_cast<int>(std::trunc(448.0f * view().getScaleY()))};
}

engine::Color3B MachineOnScreen::pixelAt(const render_gl::RgbImage& image, const engine::Vec2& layoutPoint) const
{
    const engine::Rect& viewport = view().getViewPortRect();
    // Floor keeps a point just off the left or bottom edge negative: -0.5 becomes -1 and fails the
    // range check, where a cast would give pixel 0.
    const int x = static_cast<int>(
        std::floor((layoutPoint.x + Util::offsetX()) * view().getScaleX() + viewport.origin.x));
    const int y = static_cast<int>(
        std::floor((layoutPoint.y + Util::offsetY()) * view().getScaleY() + viewport.origin.y));
    // GL counts y from the bottom, the image from its top row: at height 640, y 0 is row 639.
    const int row = image.height - 1 - y;
    if (x < 0 || x >= image.width || row < 0 || row >= image.height) {
        ADD_FAILURE() << "the layout point (" << layoutPoint.x << ", " << layoutPoint.y << ") is off the frame";
        return {};
    }
    const std::uint8_t* pixel = image.at(x, row);
    return {pixel[0], pixel[1], pixel[2]};
}

}  // namespace view_test
