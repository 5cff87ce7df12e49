// The GL view: frame size in pixels, the design resolution with the show-all policy, scissor in design units,
// and window input converted to design points.
#pragma once

#include "engine/event.h"
#include "engine/geometry.h"
#include "engine/ref.h"

#include <string>

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

enum class ResolutionPolicy {
    // The whole design area is shown with its aspect ratio kept: s = min(frameW / dw, frameH / dh).
    SHOW_ALL,
};

class GLView : public Ref {
public:
    // The surface is made with these; set them before any view exists.
    static void setGLContextAttrs(const GLContextAttrs& attributes);
    static GLContextAttrs getGLContextAttrs();

    // A view with the default frame size (960 x 640 pixels) until the window or a test sets it.
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);
    bool init(const std::string& viewName, const Size& frameSize);

    const std::string& getViewName() const { return viewName_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size once set; the frame size before.
    Size getDesignResolutionSize() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // In pixels: the design area scaled and centred in the frame.
    const Rect& getViewPortRect() const { return viewPort_; }
    Size getVisibleSize() const { return getDesignResolutionSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    // The pixel rect of a design-unit rect: (trunc(x·sx + vx), trunc(y·sy + vy), trunc(w·sx), trunc(h·sy)).
    Rect scissorRectInPixels(float x, float y, float width, float height) const;
    // Sets the renderer's scissor rect from design units (through the GL facade).
    void setScissorInPoints(float x, float y, float width, float height);

    // Window pixels (y down) to design points: ((px − vx) / s, (frameH − py − vy) / s).
    Vec2 convertWindowToDesign(const Vec2& pixel) const;

    // Window input, queued for the next frame's input phase.
    void handleTouchBegan(int touchId, float pixelX, float pixelY);
    void handleTouchMoved(int touchId, float pixelX, float pixelY);
    void handleTouchEnded(int touchId, float pixelX, float pixelY);
    void handleTouchCancelled(int touchId, float pixelX, float pixelY);
    void handleKeyReleased(KeyCode keyCode);

private:
    void updateDesignResolution();

    std::string viewName_;
    Size frameSize_{960.0f, 640.0f};
    Size designSize_;
    bool hasDesignResolution_ = false;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewPort_;
};

}  // namespace engine
