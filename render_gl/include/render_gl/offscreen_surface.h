// An offscreen GL ES 2 context on Mesa's surfaceless EGL platform, drawing into a framebuffer of fixed size.
#pragma once

#include "render_gl/rgb_image.h"

#include <memory>
#include <string>

namespace render_gl {

// Needs no display and no GPU. Frames are drawn by Mesa's software rasteriser (unless LIBGL_ALWAYS_SOFTWARE
// is set otherwise), so that screenshots come out the same on every machine.
class OffscreenSurface {
public:
    // A current context with a bound framebuffer of width x height pixels (RGBA, with depth and stencil
    // when the GL view's context attributes ask for them). Null, with a log line, when EGL cannot make one.
    static std::unique_ptr<OffscreenSurface> create(int width, int height);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The GL renderer string, for example "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return rendererName_; }

    // Makes the context current and binds the framebuffer (after other GL code changed them).
    bool makeCurrent();
    // What the last frame drew, top row first.
    RgbImage readPixels();

private:
    struct Egl;
    OffscreenSurface(int width, int height);
    bool init();

    int width_ = 0;
    int height_ = 0;
    std::string rendererName_;
    std::unique_ptr<Egl> egl_;
    unsigned colorTexture_ = 0;
    unsigned depthStencil_ = 0;
    unsigned framebuffer_ = 0;
};

}  // namespace render_gl
