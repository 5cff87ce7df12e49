#include "LoadingCFG.h"

#include "LobbyGrevo.h"
#include "SceneShape.h"

#include "engine/director.h"

engine::Scene* LoadingCFG::scene()
{
    return sceneOf<LoadingCFG>();
}

LoadingCFG* LoadingCFG::create()
{
    return engine::createWithInit<LoadingCFG>();
}

// The start-up changes scenes without a transition.
void LoadingCFG::onEnter()
{
    Layer::onEnter();
    engine::Director::getInstance()->replaceScene(LobbyGrevo::scene());
}
