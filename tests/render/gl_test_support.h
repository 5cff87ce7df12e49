// Shared fixture of the GL tests: a fresh engine drawing with the GL renderer into an offscreen surface,
// a temporary resource root for test pictures, and pixel checks on the frames read back.
#pragma once

#include "engine/service_test_support.h"
#include "golden/offscreen_screen.h"

#include "render_gl/gl_renderer.h"
#include "render_gl/rgb_image.h"

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace render_test {

// A straight-alpha RGBA picture to write as a PNG, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<engine::Color4B> pixels;

    Picture(int pictureWidth, int pictureHeight, engine::Color4B fill = {})
        : width(pictureWidth), height(pictureHeight),
          pixels(static_cast<std::size_t>(pictureWidth * pictureHeight), fill)
    {
    }
    engine::Color4B& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const engine::Color4B& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    void fill(int x, int y, int w, int h, engine::Color4B color);
    // Stored a quarter turn clockwise, as packed sheets keep rotated frames: the left edge becomes the top.
    Picture turnedClockwise() const;
    // Copies another picture in with its top left at (x, y).
    void place(const Picture& other, int x, int y);
};

// Four quadrants that show any flip or turn: red top left, green top right, blue bottom left, white
// bottom right, and a yellow mark in the top left corner.
Picture quadrantPicture(int width, int height);

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The offscreen surface and the GL renderer for frames of frameW x frameH pixels showing a design area
    // of designW x designH (show-all). False, with a failure, when EGL cannot make it.
    bool startSurface(int frameWidth, int frameHeight, float designWidth, float designHeight);
    // A new scene, running (in place of the one before) after one frame.
    engine::Scene* startScene();

    // Runs one frame and reads what it drew.
    render_gl::RgbImage drawFrame();

    void writePicture(const std::string& name, const Picture& picture);
    void writeFile(const std::string& name, const std::string& content);

    // The pixel of the last frame under a design point (frame pixels, y down in the picture).
    engine::Color3B pixelAt(const render_gl::RgbImage& image, const engine::Vec2& designPoint) const;

    bool logged(const std::string& part) const;

    render_gl::GLRenderer* renderer = nullptr;
    std::unique_ptr<testsupport::OffscreenScreen> screen;
    std::vector<std::string> logLines;
    service_test::TempFolder resources;

private:
    engine::LogSink previousSink_;
};

// Every channel within the tolerance.
::testing::AssertionResult colorNear(const engine::Color3B& actual, const engine::Color3B& expected, int tolerance = 2);

}  // namespace render_test
