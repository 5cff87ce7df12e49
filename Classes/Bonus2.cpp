/*
 * Turns taps on a grid of bags into random prizes and pays their sum once. init draws the bags
 * through one batch node and lays a menu item without an image over each, tied to its bag as user
 * object. menuTap draws a prize, adds it to the running total and starts the bag and coin
 * animations; the last coin's animation calls _go2Game, which credits the total and schedules _end
 * to pop the scene. picksLeft closes the game to further taps, while settled and popped keep the
 * credit and the pop from happening twice.
 */
#include "Bonus2.h"

#include "CoinSound.h"
#include "CongratDialog.h"
#include "DataCenter.h"
#include "DialogModal.h"
#include "SceneShape.h"
#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBagBatchCapacity = 29;
constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr float kFirstBagX = 155.0f;
constexpr float kBagStepX = 162.0f;
constexpr float kFirstBagY = 146.0f;
constexpr float kBagStepY = 160.0f;

// A picked bag bursts away; its coin pops up once the bag is gone.
constexpr float kBurstTime = 0.2f;
constexpr float kBurstScale = 3.0f;
constexpr float kCoinPopScale = 1.1f;
constexpr float kCoinPopHalfTime = 0.1f;
constexpr float kPrizeLabelAboveCoin = 20.0f;

constexpr float kResultTime = 3.0f;

}  // namespace

engine::Scene* Bonus2::scene(int betIndex)
{
    return sceneOf<Bonus2>(betIndex);
}

Bonus2* Bonus2::create(int betIndex)
{
    return engine::createWith<Bonus2>([&](Bonus2& game) {
        // Set before init runs, so the layer never exists with another bet than the one it was
        // opened for.
        game.betIndex = betIndex;
        return game.init();
    });
}

bool Bonus2::init()
{
    if (!Layer::init()) {
        return false;
    }
    engine::Sprite* background = Util::create("qv/gfx/img_bonus2_bg.png", false);
    background->setPosition(480.0f, 320.0f);
    background->setScale(Util::scale());
    addChild(background);
    engine::Sprite* description = Util::create("qv/gfx/img_bonus2_desc.png", false);
    description->setPosition(498.0f, 592.5f);
    addChild(description);
    engine::Sprite* totalBackground = Util::create("qv/gfx/img_bonus2_winbg.png", false);
    totalBackground->setPosition(484.0f, 21.5f);
    addChild(totalBackground);

    engine::SpriteBatchNode* bags = engine::SpriteBatchNode::create("qv/gfx/img_bonus2_bag.png", kBagBatchCapacity);
    addChild(bags);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            // Column i and row j give the centre: the columns stand at x 155, 317, 479, 641 and
            // 803, the rows at y 146, 306 and 466. Bag (2, 1) is at (479, 306).
            const engine::Vec2 place(kFirstBagX + kBagStepX * static_cast<float>(i),
                                     kFirstBagY + kBagStepY * static_cast<float>(j));
            engine::Sprite* bag = engine::Sprite::createWithTexture(bags->getTexture());
            bag->setPosition(place);
            bags->addChild(bag);
            // The batch node only draws, so the tap needs a menu item of its own, with the bag's
            // place and size. Both parents must keep the same origin, which is why the menu is
            // moved to (0, 0).
            engine::MenuItem* hitArea = engine::MenuItem::create(engine::menuHandler(this, &Bonus2::menuTap));
            hitArea->setPosition(place);
            hitArea->setContentSize(bag->getContentSize());
            // The only link from a tapped item back to its bag; menuTap reads it to know which
            // sprite to burst.
            hitArea->setUserObject(bag);
            menu->addChild(hitArea);
        }
    }

    totalLabel = CCBMFontEx::create(0, "qv/fnt/fnt12.fnt", true);
    totalLabel->setPosition(484.0f, 21.5f);
    addChild(totalLabel);
    total = 0;
    picksLeft = kPicks;
    return true;
}

void Bonus2::menuTap(engine::Ref* sender)
{
    auto* hitArea = dynamic_cast<engine::MenuItem*>(sender);
    // Filters out a used bag and any tap after the last pick, before a sound is played or a prize
    // drawn.
    if (hitArea == nullptr || !hitArea->isEnabled() || picksLeft < 1) {
        return;
    }
    Util::playEffect("qv/sfx/button", false);
    hitArea->setEnabled(false);
    if (auto* bag = dynamic_cast<engine::Sprite*>(hitArea->getUserObject())) {
        bag->setBlendFunc(engine::BlendFunc::ADDITIVE);
        bag->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeTo::create(kBurstTime, 0), engine::ScaleTo::create(kBurstTime, kBurstScale)),
            engine::RemoveSelf::create()));
    }
    // Counted down before the test below, so the third pick sees 0 and takes the closing branch.
    --picksLeft;

    const int64_t prize = _drawPrize();
    total += prize;

    engine::Sprite* coin = Util::create("qv/gfx/img_bonus2_coin.png", false);
    // Hidden while the bag bursts over the same spot; the Show step reveals it after 0.2 s,
    // together with the prize label, which is its child.
    coin->setVisible(false);
    coin->setPosition(hitArea->getPosition());
    addChild(coin);
    // Kept in a vector because the last pick appends one more step to the same animation.
    std::vector<engine::FiniteTimeAction*> popUp{
        engine::DelayTime::create(kBurstTime), engine::Show::create(),
        engine::ScaleTo::create(kCoinPopHalfTime, kCoinPopScale), engine::ScaleTo::create(kCoinPopHalfTime, 1.0f)};
    if (picksLeft < 1) {
        // The last pick is made: nothing else of the game may be touched from now on.
        addChild(DialogModal::create());
        // Runs 0.4 s after the tap (0.2 s wait, then 0.1 s up and 0.1 s back), so the last prize
        // is seen before the result covers it.
        popUp.push_back(engine::CallFunc::create([this] { _go2Game(); }));
    }
    coin->runAction(engine::Sequence::createWithVector(popUp));

    CCBMFontEx* prizeLabel = CCBMFontEx::create(prize, "qv/fnt/fnt12.fnt", true);
    const engine::Size coinSize = coin->getContentSize();
    // In the coin's own coordinates: centred over it, 20 above its top edge. The label therefore
    // follows the coin's scaling too.
    prizeLabel->setPosition(coinSize.width / 2.0f, coinSize.height + kPrizeLabelAboveCoin);
    coin->addChild(prizeLabel);

    totalLabel->update2Value(total, true);
    // Chosen by the running total, not by this prize, so the sound can differ between two equal
    // prizes.
    Util::playEffect(coinSoundFor(total), false);
}

int64_t Bonus2::_drawPrize() const
{
    const int64_t bet = DataCenter::sharedCenter()->getBet(betIndex);
    // Tiers 0 to 4 (5 %) pay 2 to 6 bets, 5 to 14 (10 %) pay 1 or 2, and the rest (85 %) pay 1. A
    // single bet thus comes up at 85 + 5 = 90 % and a double at 5 + 1 = 6 %. The average prize is
    // 1.2 bets, or 3.6 for three picks.
    const long tier = lrand48() % 100;
    if (tier < 5) {
        return bet * (2 + lrand48() % 5);
    }
    if (tier < 15) {
        return bet * (1 + lrand48() % 2);
    }
    return bet;
}

void Bonus2::_go2Game()
{
    if (settled) {
        return;
    }
    // Set before the credit, so a repeated call can neither pay again nor open a second dialog.
    settled = true;
    DataCenter::sharedCenter()->addChips(total);
    addChild(CongratDialog::create(total));
    scheduleOnce(&Bonus2::_end, kResultTime);
}

void Bonus2::_end(float)
{
    // Pops only after the total has been credited, and only once: a second pop would close the
    // scene underneath.
    if (!settled || popped) {
        return;
    }
    popped = true;
    engine::Director::getInstance()->popScene();
}
