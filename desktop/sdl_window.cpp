/*
 * Opens an SDL window with a GL ES 2 context, feeds its mouse and key events to a view as touches
 * and key releases, and swaps the buffers. A window handed out by create() has both its SDL window
 * and its context, so the other methods use window_ without checking it. mouseDown_ outlives a
 * single pumpEvents call, which lets a touch begun in one frame move, end or be cancelled in a
 * later one.
 */
#include "sdl_window.h"

#include "engine/event.h"
#include "engine/log.h"

#include <SDL.h>

namespace desktop {

namespace {

constexpr int kMouseTouchId = 0;

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height,
                                             const engine::GLContextAttrs& attributes)
{
    // SDL's EGL path gives a GL ES context whose calls reach the GL ES library the renderer links.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log("SdlWindow: no display: %s", SDL_GetError());
        return nullptr;
    }
    // Made only once the video subsystem is up, because the destructor always quits it. From here
    // on an early return needs no cleanup of its own: the unique_ptr destroys whatever exists so
    // far.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window->window_ == nullptr) {
        engine::log("SdlWindow: no window of %d x %d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        engine::log("SdlWindow: no GL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    // Frames wait for the display's refresh, so the window does not draw faster than it is shown.
    SDL_GL_SetSwapInterval(1);
    return window;
}

SdlWindow::~SdlWindow()
{
    // The context goes before its window and the subsystem last; either pointer is null after a
    // create() that stopped halfway.
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::drawableWidth() const
{
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return width;
}

int SdlWindow::drawableHeight() const
{
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return height;
}

bool SdlWindow::pumpEvents(engine::GLView& view)
{
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // Mouse events come in window units, but the view gets drawable pixels. A window 800 wide with
    // a drawable 1600 wide gives a factor of 2, so x = 100 is passed on as 200. A zero size falls
    // back to 1 instead of dividing by zero.
    const float toPixelsX = windowWidth > 0 ? static_cast<float>(drawableWidth()) / windowWidth : 1.0f;
    const float toPixelsY = windowHeight > 0 ? static_cast<float>(drawableHeight()) / windowHeight : 1.0f;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            // The loop goes on after a quit, so events queued behind it still reach the view in
            // this call.
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                view.handleTouchBegan(kMouseTouchId, event.button.x * toPixelsX, event.button.y * toPixelsY);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                view.handleTouchMoved(kMouseTouchId, event.motion.x * toPixelsX, event.motion.y * toPixelsY);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a touch in progress is dropped, for example when losing the focus
            // has already cancelled that touch.
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                view.handleTouchEnded(kMouseTouchId, event.button.x * toPixelsX, event.button.y * toPixelsY);
            }
            break;
        case SDL_WINDOWEVENT:
            // A touch cannot end in a window that lost the mouse.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                int x = 0;
                int y = 0;
                // The focus event carries no position, so the cancel uses the mouse position SDL
                // last knew.
                SDL_GetMouseState(&x, &y);
                view.handleTouchCancelled(kMouseTouchId, x * toPixelsX, y * toPixelsY);
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                view.handleKeyReleased(engine::KeyCode::BACK);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void SdlWindow::present()
{
    SDL_GL_SwapWindow(window_);
}

}  // namespace desktop
