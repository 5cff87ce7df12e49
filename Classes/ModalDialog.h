// ModalDialog: the shape the modal dialogs share. A screen-covering dimmer behind a content layer; the
// content drops in from above with two small bounces while the dimmer darkens, and a closing dialog sends
// the content back up while the dimmer clears, then removes itself. Each dialog puts its own touch filter
// (DialogModal) and menus on the content.
#pragma once

#include "engine/layer.h"
#include "engine/layer_color.h"
#include "engine/menu.h"

#include <cstdint>

class ModalDialog : public engine::Layer {
protected:
    // Where the content waits before it drops in, and where it leaves to.
    static constexpr float kContentAboveY = 640.0f;
    static constexpr std::uint8_t kDimmedOpacity = 150;

    // Initialises the layer, then adds dimLayer (transparent black, covering the screen) and content above
    // it, placed at (0, kContentAboveY).
    bool _initShape();
    // The drop to (0, 0) through (0, -40), (0, 20) and (0, 10) in 0.49 s, and the dimmer's fade to 150 in 0.3 s.
    void _dropIn();
    // The content's 0.1 s move back up and the dimmer's fade out, then removal from the parent.
    void _slideOutAndRemove();
    // Adds to content a menu at the origin, then the touch filter that lets touches through to that menu
    // alone; returns the menu, for the dialog's buttons.
    engine::Menu* _addFilteredMenu();

    // Children of the dialog, kept by the scene graph.
    engine::LayerColor* dimLayer = nullptr;
    engine::Layer* content = nullptr;
};
