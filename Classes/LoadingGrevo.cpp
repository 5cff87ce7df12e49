/*
 * Supplies the lobby's preload lists and the fade to the lobby scene; the inherited preload reads
 * the lists and calls onComplete when the pictures are counted.
 */
#include "LoadingGrevo.h"

#include "LobbyGrevo.h"
#include "SceneShape.h"

#include "engine/director.h"
#include "engine/transition.h"

namespace {

// The card pictures of the machines that can be opened (the strip shows ten cards).
constexpr int kPreloadedCards = 7;
constexpr float kFadeTime = 0.5f;

}  // namespace

engine::Scene* LoadingGrevo::scene()
{
    return sceneOf<LoadingGrevo>();
}

LoadingGrevo* LoadingGrevo::create()
{
    return engine::createWithInit<LoadingGrevo>();
}

std::vector<std::string> LoadingGrevo::sfx()
{
    return {"qv/sfx/bg2"};
}

std::vector<std::string> LoadingGrevo::gfx()
{
    std::vector<std::string> pictures{"qv/gfx/img_lobby2.png"};
    // Card files are numbered from 1, so img_card2_1.png to img_card2_7.png follow the lobby
    // picture, eight entries in all.
    for (int card = 1; card <= kPreloadedCards; ++card) {
        pictures.push_back("qv/gfx/img_card2_" + std::to_string(card) + ".png");
    }
    return pictures;
}

void LoadingGrevo::onComplete(float)
{
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeTime, LobbyGrevo::scene()));
}
