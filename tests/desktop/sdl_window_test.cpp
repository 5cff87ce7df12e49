// The desktop window on SDL's offscreen video driver: the mouse reaches the game as touch 0, Escape as the
// back key, and a close request ends the loop.
#include "sdl_window.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/testing/headless.h"
#include "engine/touch.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Mesa's EGL, started through SDL's offscreen driver, keeps an allocation of its one-time set-up after the
// window has gone. The leak checker of the sanitizer build passes over leaks that Mesa's EGL made, and only
// those; it needs whole allocation stacks to see that frame.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libEGL_mesa.so\n";
}
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

using desktop::SdlWindow;
namespace headless = engine::headless;

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window that shows nowhere, on any machine.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa's EGL stays loaded after the window closes, so the leak checker can still name it.
        [[maybe_unused]] static void* const mesaEgl = ::dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        headless::reset();
        window = SdlWindow::create("test", 480, 320, engine::GLView::getGLContextAttrs());
        ASSERT_NE(window, nullptr);
        // The window's pixels show the design area one to one.
        headless::setFrameSize(480, 320);
        headless::setDesignResolution(480, 320);
    }
    void TearDown() override
    {
        window.reset();
        headless::reset();
    }

    static void push(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    static void pushKeyUp(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = key;
        push(event);
    }
    static engine::GLView& view() { return *engine::Director::getInstance()->getOpenGLView(); }

    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, TheLeftButtonIsTouchZeroAtItsDesignPoint)
{
    std::vector<std::string> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    const auto note = [&seen](const char* phase, engine::Touch* touch) {
        const engine::Vec2 at = touch->getLocation();
        seen.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " " +
                       std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    };
    listener->onTouchBegan = [note](engine::Touch* touch, engine::Event*) {
        note("began", touch);
        return true;
    };
    listener->onTouchMoved = [note](engine::Touch* touch, engine::Event*) { note("moved", touch); };
    listener->onTouchEnded = [note](engine::Touch* touch, engine::Event*) { note("ended", touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // Other buttons touch nothing. Window pixels count y down; design points y up.
    pushMouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, 300, 300, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 20);
    pushMouse(SDL_MOUSEMOTION, 110, 40);
    pushMouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, 300, 300, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, 120, 60);
    EXPECT_TRUE(window->pumpEvents(view()));
    headless::step();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 100,300", "moved 0 110,280", "ended 0 120,260"}));
}

TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndOtherKeysAreNot)
{
    std::vector<engine::KeyCode> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&keys](engine::KeyCode key, engine::Event*) { keys.push_back(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    pushKeyUp(SDLK_a);
    pushKeyUp(SDLK_ESCAPE);
    EXPECT_TRUE(window->pumpEvents(view()));
    headless::step();
    EXPECT_EQ(keys, (std::vector<engine::KeyCode>{engine::KeyCode::BACK}));
}

TEST_F(SdlWindowTest, AskingTheWindowToCloseEndsTheLoop)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window->pumpEvents(view()));
    EXPECT_TRUE(window->pumpEvents(view()));
}

}  // namespace
