/*
 * Maps between window pixels and the design coordinates the game works in, and feeds window input
 * to the event dispatcher. Changes of frame or design size run through updateDesignResolution(),
 * which derives the scale and the centred viewport that the scissor and touch conversions read.
 * The touch handlers convert the position and queue the event; nothing is delivered from here.
 */
#include "engine/gl_view.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/gl_facade.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Kept outside any view, so the attributes can be set before the first view is created.
GLContextAttrs& contextAttributes()
{
    static GLContextAttrs attributes;
    return attributes;
}

EventDispatcher& dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attributes)
{
    contextAttributes() = attributes;
}

GLContextAttrs GLView::getGLContextAttrs()
{
    return contextAttributes();
}

GLView* GLView::create(const std::string& viewName)
{
    return createWithInit<GLView>(viewName, Size(960.0f, 640.0f));
}

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize)
{
    return createWithInit<GLView>(viewName, frameSize);
}

bool GLView::init(const std::string& viewName, const Size& frameSize)
{
    viewName_ = viewName;
    setFrameSize(frameSize.width, frameSize.height);
    return true;
}

void GLView::setFrameSize(float width, float height)
{
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/)
{
    // Written as a negated comparison so that NaN is refused as well as zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("GLView: the design resolution %.1f x %.1f is not usable", width, height);
        return;
    }
    designSize_ = Size(width, height);
    hasDesignResolution_ = true;
    updateDesignResolution();
}

Size GLView::getDesignResolutionSize() const
{
    // Without a design resolution, one design unit is one pixel.
    return hasDesignResolution_ ? designSize_ : frameSize_;
}

void GLView::updateDesignResolution()
{
    if (!hasDesignResolution_) {
        scaleX_ = 1.0f;
        scaleY_ = 1.0f;
        viewPort_ = Rect(Vec2::ZERO, frameSize_);
        return;
    }
    // The smaller ratio keeps the whole design area visible, with equal borders on the other axis.
    // A 1000 x 640 frame with a 480 x 320 design gives min(2.08, 2) = 2, a 960 x 640 viewport and
    // an x origin of 20.
    const float scale = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    scaleX_ = scale;
    scaleY_ = scale;
    const float width = designSize_.width * scale;
    const float height = designSize_.height * scale;
    viewPort_ = Rect((frameSize_.width - width) / 2.0f, (frameSize_.height - height) / 2.0f, width, height);
}

Rect GLView::scissorRectInPixels(float x, float y, float width, float height) const
{
    // Truncated to whole pixels: at scale 2 and origin 20, x = 10.3 gives 40.6 and becomes 40.
    // Sizes are scaled but not shifted by the origin.
    return Rect(std::trunc(x * scaleX_ + viewPort_.origin.x), std::trunc(y * scaleY_ + viewPort_.origin.y),
                std::trunc(width * scaleX_), std::trunc(height * scaleY_));
}

void GLView::setScissorInPoints(float x, float y, float width, float height)
{
    const Rect pixels = scissorRectInPixels(x, y, width, height);
    gl::scissor(static_cast<int>(pixels.origin.x), static_cast<int>(pixels.origin.y),
                static_cast<int>(pixels.size.width), static_cast<int>(pixels.size.height));
}

Vec2 GLView::convertWindowToDesign(const Vec2& pixel) const
{
    // Window y grows downwards and design y upwards, hence the subtraction from the frame height.
    // With the 1000 x 640 frame above, pixel (520, 320) becomes (250, 160). Points on the borders
    // fall outside the design area and are not clamped.
    return {(pixel.x - viewPort_.origin.x) / scaleX_,
            (frameSize_.height - pixel.y - viewPort_.origin.y) / scaleY_};
}

void GLView::handleTouchBegan(int touchId, float pixelX, float pixelY)
{
    dispatcher().queueTouch(EventTouch::Phase::Began, touchId, convertWindowToDesign({pixelX, pixelY}));
}

void GLView::handleTouchMoved(int touchId, float pixelX, float pixelY)
{
    dispatcher().queueTouch(EventTouch::Phase::Moved, touchId, convertWindowToDesign({pixelX, pixelY}));
}

void GLView::handleTouchEnded(int touchId, float pixelX, float pixelY)
{
    dispatcher().queueTouch(EventTouch::Phase::Ended, touchId, convertWindowToDesign({pixelX, pixelY}));
}

void GLView::handleTouchCancelled(int touchId, float pixelX, float pixelY)
{
    dispatcher().queueTouch(EventTouch::Phase::Cancelled, touchId, convertWindowToDesign({pixelX, pixelY}));
}

void GLView::handleKeyReleased(KeyCode keyCode)
{
    dispatcher().queueKeyReleased(keyCode);
}

}  // namespace engine
