/*
 * Gives render tests an engine reset to a known state, an offscreen GL screen and ways to judge
 * what is drawn on it. A test calls startSurface first, because drawFrame reads from the screen it
 * opens, then adds nodes to the scene from startScene. Pictures are painted in memory, encoded as
 * PNG and written under the temporary resource root, which SetUp makes the engine's own, so tests
 * load them by name. Frames read back can be checked at single points with pixelAt and colorNear.
 */
#include "gl_test_support.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/gl_view.h"
#include "engine/testing/headless.h"
#include "support/png_encoder.h"

#include <cmath>
#include <cstdlib>

namespace render_test {

// The rectangle must lie inside the picture: at() indexes y * width + x, so a column past the
// right edge would land in the next row.
void Picture::fill(int x, int y, int w, int h, engine::Color4B color)
{
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            at(column, row) = color;
        }
    }
}

Picture Picture::turnedClockwise() const
{
    Picture turned(height, width);
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            // For a 32 x 24 picture the turned one is 24 x 32: its top left takes (0, 23), the old
            // bottom left, and its top right (23, 0) takes (0, 0).
            turned.at(x, y) = at(y, height - 1 - x);
        }
    }
    return turned;
}

void Picture::place(const Picture& other, int x, int y)
{
    for (int row = 0; row < other.height; ++row) {
        for (int column = 0; column < other.width; ++column) {
            at(x + column, y + row) = other.at(column, row);
        }
    }
}

Picture quadrantPicture(int width, int height)
{
    Picture picture(width, height);
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    picture.fill(0, 0, halfWidth, halfHeight, {255, 0, 0, 255});
    picture.fill(halfWidth, 0, width - halfWidth, halfHeight, {0, 255, 0, 255});
    picture.fill(0, halfHeight, halfWidth, height - halfHeight, {0, 0, 255, 255});
    picture.fill(halfWidth, halfHeight, width - halfWidth, height - halfHeight, {255, 255, 255, 255});
    // Painted last, over the red quadrant. The minimum of 1 keeps the mark in pictures under 8
    // pixels, where the division gives 0.
    picture.fill(0, 0, std::max(1, width / 8), std::max(1, height / 8), {255, 255, 0, 255});
    return picture;
}

void GLTest::SetUp()
{
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture goes.
    previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    engine::headless::reset();
    engine::FileUtils::getInstance()->setResourceRoot(resources.path());
}

void GLTest::TearDown()
{
    // The reset puts a recording renderer back, which lets the GL renderer go while its context lives.
    engine::headless::reset();
    // Only borrowed from the screen, so it is cleared before the screen is destroyed.
    renderer = nullptr;
    screen.reset();
    engine::FileUtils::getInstance()->reset();
    engine::setLogSink(previousSink_);
}

bool GLTest::startSurface(int frameWidth, int frameHeight, float designWidth, float designHeight)
{
    screen = testsupport::OffscreenScreen::open(frameWidth, frameHeight);
    if (screen == nullptr) {
        return false;
    }
    renderer = &screen->renderer();
    engine::headless::setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    engine::headless::setDesignResolution(designWidth, designHeight);
    return true;
}

engine::Scene* GLTest::startScene()
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    engine::headless::step();
    return scene;
}

render_gl::RgbImage GLTest::drawFrame()
{
    return screen->drawFrame();
}

void GLTest::writePicture(const std::string& name, const Picture& picture)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(picture.pixels.size() * 4);
    for (const engine::Color4B& pixel : picture.pixels) {
        rgba.insert(rgba.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
    const std::vector<std::uint8_t> png = testsupport::pngOf(picture.width, picture.height, rgba);
    const std::string path = resources.path() + name;
    ASSERT_FALSE(png.empty()) << path;
    // The folder part ends at the last slash, so a name may include subfolders.
    ASSERT_TRUE(engine::FileUtils::createDirectories(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(engine::FileUtils::writeFile(path, png.data(), png.size())) << path;
}

void GLTest::writeFile(const std::string& name, const std::string& content)
{
    const std::string path = resources.path() + name;
    ASSERT_TRUE(engine::FileUtils::createDirectories(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(engine::FileUtils::writeFile(path, content));
}

engine::Color3B GLTest::pixelAt(const render_gl::RgbImage& image, const engine::Vec2& designPoint) const
{
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Rect& viewport = view->getViewPortRect();
    // Rounded down rather than cut: a cast alone would turn -0.5 into column 0 and let a point off
    // the frame pass.
    const int x = static_cast<int>(std::floor(viewport.origin.x + designPoint.x * view->getScaleX()));
    const int y = static_cast<int>(std::floor(viewport.origin.y + designPoint.y * view->getScaleY()));
    // Design y runs up and image rows run down. On a 180 pixel high frame, y = 150 is row 29.
    const int row = image.height - 1 - y;
    if (x < 0 || x >= image.width || row < 0 || row >= image.height) {
        ADD_FAILURE() << "the design point (" << designPoint.x << ", " << designPoint.y << ") is off the frame";
        return {};
    }
    const std::uint8_t* pixel = image.at(x, row);
    return {pixel[0], pixel[1], pixel[2]};
}

bool GLTest::logged(const std::string& part) const
{
    for (const std::string& line : logLines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

::testing::AssertionResult colorNear(const engine::Color3B& actual, const engine::Color3B& expected, int tolerance)
{
    // The channels widen to int before subtracting, so a darker actual value gives a negative
    // difference instead of wrapping.
    const int dr = std::abs(actual.r - expected.r);
    const int dg = std::abs(actual.g - expected.g);
    const int db = std::abs(actual.b - expected.b);
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ") within " << tolerance;
}

}  // namespace render_test
