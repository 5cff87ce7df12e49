#include "LoadingCFG.h"

#include "LobbyGrevo.h"
#include "SceneShape.h"

#include "engine/director.h"

namespace {

// As long as the start-up scene stands before the next one is made.
constexpr float kShownTime = 0.5f;

}  // namespace

engine::Scene* LoadingCFG::scene()
{
    return sceneOf<LoadingCFG>();
}

LoadingCFG* LoadingCFG::create()
{
    return engine::createWithInit<LoadingCFG>();
}

void LoadingCFG::onEnter()
{
    Layer::onEnter();
    scheduleOnce(&LoadingCFG::_goOn, kShownTime);
}

// The start-up changes scenes without a transition.
void LoadingCFG::_goOn(float)
{
    engine::Director::getInstance()->replaceScene(LobbyGrevo::scene());
}
