#include "LoadingCFG.h"

#include "SceneShape.h"

engine::Scene* LoadingCFG::scene()
{
    return sceneOf<LoadingCFG>();
}

LoadingCFG* LoadingCFG::create()
{
    return engine::createWithInit<LoadingCFG>();
}
