// The desktop window: an SDL2 window with a GL ES 2 context, and its mouse, keys and close button.
#pragma once

#include "engine/gl_view.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace desktop {

class SdlWindow {
public:
    // A window of width x height pixels with a current GL ES 2 context made with the given attributes.
    // Null, with a log line, when there is no display or no such context.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                             const engine::GLContextAttrs& attributes);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The size of what GL draws into, in pixels.
    int drawableWidth() const;
    int drawableHeight() const;

    // Hands the waiting events to the view: the left mouse button as touch id 0 (in drawable pixels),
    // Escape (and the system's back key) as the back key. False once the window was asked to close.
    bool pumpEvents(engine::GLView& view);
    // Shows the frame just drawn.
    void present();

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseDown_ = false;
};

}  // namespace desktop
