/*
 * Puts a GL renderer on an offscreen surface into the director's place and reads the pixels back.
 * The surface belongs to this object and the renderer to the director, so renderer_ is a bare
 * pointer and the order in which contexts and renderers come and go matters throughout.
 */
#include "golden/offscreen_screen.h"

#include "engine/director.h"
#include "engine/mat4.h"
#include "engine/recording_renderer.h"
#include "engine/scene.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

namespace testsupport {

std::unique_ptr<OffscreenScreen> OffscreenScreen::open(int width, int height)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<OffscreenScreen> screen(new OffscreenScreen);
    screen->width_ = width;
    screen->height_ = height;
    screen->surface_ = render_gl::OffscreenSurface::create(width, height);
    if (screen->surface_ == nullptr) {
        ADD_FAILURE() << "no offscreen EGL surface";
        return nullptr;
    }
    std::unique_ptr<render_gl::GLRenderer> renderer = render_gl::GLRenderer::create();
    if (renderer == nullptr) {
        ADD_FAILURE() << "no GL renderer";
        return nullptr;
    }
    // Noted before the move below leaves the local pointer empty.
    screen->renderer_ = renderer.get();
    engine::Director::getInstance()->setRenderer(std::move(renderer));
    return screen;
}

OffscreenScreen::~OffscreenScreen()
{
    engine::Director* director = engine::Director::getInstance();
    // Compares addresses without following renderer_, which an engine reset may have left pointing
    // at a renderer already gone.
    if (renderer_ != nullptr && director->getRenderer() == renderer_) {
        surface_->makeCurrent();
        director->setRenderer(std::make_unique<engine::RecordingRenderer>());
    }
}

bool OffscreenScreen::replaceContext()
{
    surface_.reset();
    surface_ = render_gl::OffscreenSurface::create(width_, height_);
    if (surface_ == nullptr) {
        ADD_FAILURE() << "no new offscreen EGL surface";
        return false;
    }
    std::unique_ptr<render_gl::GLRenderer> fresh = render_gl::GLRenderer::create();
    if (fresh == nullptr) {
        ADD_FAILURE() << "no GL renderer for the new context";
        return false;
    }
    // Must come before setRenderer lets the old renderer go: object numbers start again in the new
    // context, so a late delete by the old one could hit objects of the fresh one.
    renderer_->abandonContext();
    renderer_ = fresh.get();
    engine::Director::getInstance()->setRenderer(std::move(fresh));
    return true;
}

render_gl::RgbImage OffscreenScreen::drawFrame()
{
    engine::headless::step();
    return surface_->readPixels();
}

render_gl::RgbImage OffscreenScreen::redraw()
{
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // Takes the steps of a draw by hand instead of headless::step, which would run a whole frame.
    renderer->beginFrame();
    engine::headless::runningScene()->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    return surface_->readPixels();
}

render_gl::RgbImage OffscreenScreen::read()
{
    return surface_->readPixels();
}

}  // namespace testsupport
