#include "LobbyGrevo.h"

#include "LoadingGame.h"
#include "SceneShape.h"
#include "Util.h"
#include "utils/comp/CCLayerPara.h"
#include "utils/comp/CCTipsLevel.h"

#include "engine/director.h"
#include "engine/integer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/parallax_node.h"
#include "engine/sprite.h"

namespace {

constexpr float kBackgroundWidth = 1718.0f;
constexpr float kStripWidth = 6100.0f;
constexpr int kCards = 10;
// Cards past the machines show the coming-soon sign.
constexpr int kMachineCards = 8;
// Card i opens at level kLevelsPerCard * i.
constexpr int kLevelsPerCard = 5;
constexpr float kFirstCardX = 350.0f;
constexpr float kCardSpacing = 600.0f;
constexpr float kCardY = 339.0f;

engine::Size designSize()
{
    return engine::Director::getInstance()->getWinSize();
}

// Where a card's button or badge sits, in the card's own space; two cards' art wants it moved a little.
engine::Vec2 badgePoint(int card, const engine::Size& cardSize)
{
    engine::Vec2 point(cardSize.width / 2.0f, cardSize.height / 4.0f);
    if (card == 3) {
        point.x -= 40.0f;
    } else if (card == 5) {
        point.x += 25.0f;
        point.y -= 5.0f;
    }
    return point;
}

}  // namespace

engine::Scene* LobbyGrevo::scene()
{
    return sceneOf<LobbyGrevo>();
}

LobbyGrevo* LobbyGrevo::create()
{
    return engine::createWithInit<LobbyGrevo>();
}

bool LobbyGrevo::init()
{
    if (!Lobby::init()) {
        return false;
    }
    Util::playBackMusic("qv/sfx/bg2", true);
    const float height = designSize().height;
    CCLayerPara* scroller = CCLayerPara::create(engine::Size(kBackgroundWidth, height), engine::Size(kStripWidth, height), this);
    scroller->setPosition(-Util::offsetX(), -Util::offsetY());
    addChild(scroller, 0);
    return true;
}

void LobbyGrevo::addBgs(engine::ParallaxNode* node, float bgFactor)
{
    const engine::Size design = designSize();
    engine::Sprite* background = Util::create("qv/gfx/img_lobby2.png", false);
    background->setAnchorPoint({0.0f, 0.5f});
    background->setScale(Util::scale());
    node->addChild(background, 0, engine::Vec2(bgFactor, 0.0f),
                   engine::Vec2(-bgFactor * design.width, design.height / 2.0f));
}

void LobbyGrevo::addSels(engine::Layer* layer)
{
    const int level = lobbyLevel();
    for (int card = 0; card < kCards; ++card) {
        engine::Sprite* picture = Util::create("qv/gfx/img_card2_" + std::to_string(card + 1) + ".png", false);
        picture->setPosition(kFirstCardX + kCardSpacing * static_cast<float>(card), kCardY);
        layer->addChild(picture);
        const engine::Vec2 point = badgePoint(card, picture->getContentSize());
        const int opensAt = kLevelsPerCard * card;
        if (card < kMachineCards && level >= opensAt) {
            engine::Menu* menu = engine::Menu::create();
            menu->setPosition(0.0f, 0.0f);
            picture->addChild(menu);
            engine::MenuItemSprite* open =
                Util::cretaeMenuItem(this, "qv/gfx/btn_card_status0.png", &LobbyGrevo::menuSlots, false);
            open->setPosition(point);
            open->setUserObject(engine::Integer::create(card));
            menu->addChild(open);
        } else {
            CCTipsLevel* badge = CCTipsLevel::create(card < kMachineCards ? opensAt : CCTipsLevel::kComingSoon);
            badge->setPosition(point);
            picture->addChild(badge);
        }
    }
}

void LobbyGrevo::menuSlots(engine::Ref* sender)
{
    const auto* item = dynamic_cast<engine::Node*>(sender);
    const auto* card = item != nullptr ? dynamic_cast<engine::Integer*>(item->getUserObject()) : nullptr;
    if (card == nullptr) {
        engine::log("tap game: the sender carries no card");
        return;
    }
    const int machine = card->getValue() + 1;
    engine::log("tap game:%d", machine);
    if (engine::Scene* loading = LoadingGame::scene(machine)) {
        engine::Director::getInstance()->replaceScene(loading);
    }
}
