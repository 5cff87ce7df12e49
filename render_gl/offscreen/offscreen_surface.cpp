/*
 * Builds a GL ES 2 context that has no window or EGL surface, and a framebuffer object that takes
 * its place as the drawing target. create() hands out a surface only when the whole chain in
 * init() succeeds: display, API, context, then attachments. When a step fails, the half-built
 * object is destroyed, and the destructor releases what had been made by then. makeCurrent() and
 * readPixels() both bind the framebuffer again, since other GL code may have bound its own.
 */
#include "render_gl/offscreen_surface.h"

#include "render_gl/framebuffer_readback.h"

#include "engine/gl_view.h"
#include "engine/log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>

namespace render_gl {

// Keeps the EGL types out of the header. The empty handles let the destructor tell how far init()
// came.
struct OffscreenSurface::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

// Matches whole names in a space-separated list. Looking for "GL_a" in "GL_ab GL_a", the first hit
// is followed by 'b' and refused, the search resumes one character on, and the second hit ends the
// string and counts. found[-1] is read only when the hit is not at the start.
bool hasExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* found = std::strstr(extensions, name); found != nullptr; found = std::strstr(found + 1, name)) {
        const bool starts = found == extensions || found[-1] == ' ';
        const bool ends = found[length] == '\0' || found[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// The extension is checked before the function is looked up, because eglGetProcAddress may return
// a pointer even for a function that is not supported. Asking without a display gives the client
// extensions, or null where EGL has none.
EGLDisplay surfacelessDisplay()
{
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
        engine::log("OffscreenSurface: EGL has no surfaceless platform (Mesa's EGL is needed)");
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        engine::log("OffscreenSurface: eglGetPlatformDisplayEXT is missing");
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height)
{
    if (width <= 0 || height <= 0) {
        engine::log("OffscreenSurface: a surface of %d x %d pixels cannot be made", width, height);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface(width, height));
    if (!surface->init()) {
        return nullptr;
    }
    return surface;
}

// egl_ is filled here, so init() and the destructor can use it without a null check.
OffscreenSurface::OffscreenSurface(int width, int height) : width_(width), height_(height), egl_(std::make_unique<Egl>())
{
}

bool OffscreenSurface::init()
{
    // The same pictures on every machine: Mesa's software rasteriser, unless the caller chose otherwise.
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Follows the setenv above, as Mesa reads the variable when it picks its driver; the 0 there
    // keeps a value that is already set.
    egl_->display = surfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (egl_->display == EGL_NO_DISPLAY || eglInitialize(egl_->display, &major, &minor) != EGL_TRUE) {
        engine::log("OffscreenSurface: EGL does not start (error 0x%x)", static_cast<unsigned>(eglGetError()));
        return false;
    }
    // The bound API belongs to the thread and decides which kind of context eglCreateContext
    // makes.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        engine::log("OffscreenSurface: EGL has no GL ES");
        return false;
    }
    // The surface type is spelled out as 0 because EGL otherwise asks for configs that can draw to
    // windows.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(egl_->display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // When no config matched, configs is 0 and the context is asked for without one; the check
    // below tells whether the driver agreed.
    egl_->context = eglCreateContext(egl_->display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                     contextAttributes);
    if (egl_->context == EGL_NO_CONTEXT) {
        engine::log("OffscreenSurface: no GL ES 2 context (error 0x%x)", static_cast<unsigned>(eglGetError()));
        return false;
    }
    if (eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context) != EGL_TRUE) {
        engine::log("OffscreenSurface: the context cannot be made current without a surface");
        return false;
    }
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        rendererName_ = name;
    }

    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL ES 2 can sample a texture whose sides are not powers of two, such as 300 x 200, only when
    // it is clamped and has no mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null reserves the storage without filling it, so the pixels are undefined until something is
    // drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);

    const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Either wish brings both: 0 depth bits and 8 stencil bits still give a 24-bit depth and 8-bit
    // stencil buffer. Without the extension neither is attached, and the surface has colour only.
    if ((attributes.depthBits > 0 || attributes.stencilBits > 0) &&
        hasExtension(extensions, "GL_OES_packed_depth_stencil")) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
        // One buffer is attached at two points, as GL ES 2 has no combined attachment.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::log("OffscreenSurface: the %d x %d framebuffer is not complete", width_, height_);
        return false;
    }
    return true;
}

OffscreenSurface::~OffscreenSurface()
{
    // The deletes act on the current context, so this one must be current first. Names still 0
    // after an early failure are ignored by GL.
    if (egl_->context != EGL_NO_CONTEXT && makeCurrent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depthStencil_);
        glDeleteTextures(1, &colorTexture_);
        // Let go before it is destroyed, as EGL would otherwise keep a current context alive until
        // it is released.
        eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl_->display, egl_->context);
    }
    // The display stays initialised: EGL keeps one per process and later surfaces use it again, and its
    // driver stays loaded with it.
}

bool OffscreenSurface::makeCurrent()
{
    if (eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context) != EGL_TRUE) {
        engine::log("OffscreenSurface: the context cannot be made current");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

// Binds the framebuffer but not the context, so the caller must have this surface's context
// current.
RgbImage OffscreenSurface::readPixels()
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return readFramebuffer(width_, height_);
}

}  // namespace render_gl
