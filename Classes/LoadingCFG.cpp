/*
 * Builds the start-up scene; scene() reads the layout offsets once, so it must run after the
 * design resolution is set or the frame is misplaced.
 */
#include "LoadingCFG.h"

#include "Util.h"

#include "engine/layer_color.h"

engine::Scene* LoadingCFG::scene()
{
    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* frame =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), Util::kLayoutWidth, Util::kLayoutHeight);
    frame->setPosition(Util::offsetX(), Util::offsetY());
    frame->addChild(LoadingCFG::create());
    scene->addChild(frame);
    return scene;
}

LoadingCFG* LoadingCFG::create()
{
    return engine::createWithInit<LoadingCFG>();
}
