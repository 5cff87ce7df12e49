/*
 * Builds the layout frame around a scene's layer, and a cover that undoes the frame's offset to
 * reach the whole design area.
 */
#include "SceneShape.h"

#include "Util.h"

#include "engine/director.h"

engine::Scene* wrapInScene(engine::Node* layer)
{
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* frame =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), Util::kLayoutWidth, Util::kLayoutHeight);
    frame->setPosition(Util::offsetX(), Util::offsetY());
    frame->addChild(layer);
    scene->addChild(frame);
    return scene;
}

engine::LayerColor* createScreenCover(const engine::Color4B& color)
{
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* cover = engine::LayerColor::create(color, design.width, design.height);
    // Cancels the frame's offset: with offsets (40, 0), a cover at (-40, 0) inside the frame
    // starts at the scene's origin.
    cover->setPosition(-Util::offsetX(), -Util::offsetY());
    return cover;
}
