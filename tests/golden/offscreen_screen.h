// OffscreenScreen: an offscreen EGL surface that the GL renderer draws the director's frames into, so that
// tests can read back what a scene looks like.
#pragma once

#include "render_gl/gl_renderer.h"
#include "render_gl/offscreen_surface.h"
#include "render_gl/rgb_image.h"

#include <memory>

namespace testsupport {

class OffscreenScreen {
public:
    // A surface of width x height pixels with a GL renderer in the director's place; the frame size and the
    // design resolution are the caller's to set. Null, with a test failure, when EGL cannot make the surface
    // or GL the renderer.
    static std::unique_ptr<OffscreenScreen> open(int width, int height);
    // Puts a recording renderer back if the GL renderer is still the director's, so that the GL renderer
    // goes while its context lives (an engine reset does the same before).
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    // The director's renderer until an engine reset replaces it.
    render_gl::GLRenderer& renderer() const { return *renderer_; }

    // As a host whose surface was lost: the context dies under the renderer, a new surface and context take
    // its place, the old renderer lets go of its objects without a GL call and a fresh renderer is the
    // director's. The new context numbers its objects from the start again. False, with a test failure,
    // when EGL or GL cannot make the new ones.
    bool replaceContext();

    // Runs one frame of the frame loop and reads what it drew.
    render_gl::RgbImage drawFrame();
    // Draws the running scene again as it stands, no time passing, and reads it.
    render_gl::RgbImage redraw();
    // What the last frame drew.
    render_gl::RgbImage read();

private:
    OffscreenScreen() = default;

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<render_gl::OffscreenSurface> surface_;
    // Owned by the director.
    render_gl::GLRenderer* renderer_ = nullptr;
};

}  // namespace testsupport
