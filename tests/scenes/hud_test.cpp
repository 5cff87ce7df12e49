// The rest of a machine scene's HUD: the booster and paytable buttons, the status bar's place and its
// purchase registration, the opening without booster or music, and the gems label kept by the status bar.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "BoosterChoseLayerEx.h"
#include "PaytableLayerEx.h"
#include "Title.h"
#include "Util.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

// These repeat the places that the buttons table below expects of boostItem and paytableItem, so
// moving a button in the panel means changing both spots, or the taps miss.
constexpr engine::Vec2 kBoostButton{78.5f, 77.0f};
constexpr engine::Vec2 kPaytableButton{201.0f, 53.5f};

class Hud : public SceneStage {};

// A node that is null or no sprite gives a readable text instead of a crash, because dynamic_cast
// yields null for both; the comparison then fails with that text in its message.
std::string imageOf(const engine::Node* node)
{
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr ? sprite->getFrameName() : std::string("not a sprite");
}

// On a screen taller than the layout the panel hugs the bottom edge and the status bar the top one; each part
// of the panel stands at its place, in its order, with its picture or font.
TEST_F(Hud, OnATallScreenThePanelHugsTheBottomAndEachPartStandsAtItsPlace)
{
    // The layout is 640 high, so a height of 720 leaves 80 over, and half of that, 40, is the
    // offset. The status bar moves up by it and the panel down by it. The size is set before the
    // scene opens because the places are read straight after it is built.
    engine::headless::setDesignResolution(960.0f, 720.0f);
    ASSERT_EQ(Util::offsetY(), 40.0f);
    DataCenter* data = DataCenter::sharedCenter();
    ScriptedGame* game = open<ScriptedGame>();
    EXPECT_EQ(game->title->getPositionY(), 40.0f);

    // The panel's node is reached through one of its parts, the free spin plate.
    engine::Node* hud = game->freeSpinPlate->getParent();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getParent(), game);
    EXPECT_EQ(hud->getPosition(), engine::Vec2(0.0f, -40.0f));
    const auto& parts = hud->getChildren();
    // A hard stop, since the lines below index the list up to 6.
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(imageOf(parts[0]), "qv/gfx/img_game_panel.png");
    EXPECT_EQ(parts[0]->getPosition(), engine::Vec2(480.0f, 62.5f));
    auto* menu = dynamic_cast<engine::Menu*>(parts[1]);
    ASSERT_NE(menu, nullptr);
    // With the menu at the origin, the items' positions can be read as places in the panel.
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(parts[2], game->freeSpinPlate);
    EXPECT_EQ(parts[3], game->betLabel);
    EXPECT_EQ(parts[4], game->winLabel);
    EXPECT_EQ(parts[5], game->winParticles);
    EXPECT_EQ(parts[6], game->gemsLabel);

    struct Button {
        engine::MenuItemSprite* item;
        const char* image;
        engine::Vec2 at;
    };
    // The rows stand in the order of the menu's children, which the loop compares by index. The
    // spin and auto items share one place with the free spin plate, so they cover each other
    // exactly when one replaces another.
    const Button buttons[] = {
        {game->addBetItem, "qv/gfx/btn_addbet.png", {524.5f, 52.0f}},
        {game->subBetItem, "qv/gfx/btn_subbet.png", {280.5f, 52.0f}},
        {game->boostItem, "qv/gfx/btn_boost.png", {78.5f, 77.0f}},
        {game->paytableItem, "qv/gfx/btn_paytable.png", {201.0f, 53.5f}},
        {game->spinItem, "qv/gfx/btn_spin_nor.png", {867.5f, 92.5f}},
        {game->autoSpinItem, "qv/gfx/btn_spin_auto.png", {867.5f, 92.5f}},
        {game->doubleItem, "qv/gfx/btn_double.png", {919.5f, 215.5f}},
    };
    ASSERT_EQ(menu->getChildrenCount(), std::size(buttons));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const Button& button = buttons[i];
        SCOPED_TRACE(button.image);
        EXPECT_EQ(menu->getChildren()[i], button.item) << "the menu's order";
        EXPECT_EQ(button.item->getPosition(), button.at);
        EXPECT_EQ(imageOf(button.item->getNormalImage()), button.image);
        // Both states use the same picture; what sets a disabled item apart is its tint, checked
        // below for the spin and auto items.
        EXPECT_EQ(imageOf(button.item->getDisabledImage()), button.image);
    }
    // Pressed and disabled, the spin button is darkened to 120 of 255 in each channel.
    EXPECT_EQ(game->spinItem->getSelectedImage()->getColor(), engine::Color3B(120, 120, 120));
    EXPECT_EQ(game->spinItem->getDisabledImage()->getColor(), engine::Color3B(120, 120, 120));
    EXPECT_EQ(game->autoSpinItem->getDisabledImage()->getColor(), engine::Color3B(255, 255, 255))
        << "waiting to be enabled, the auto button looks as it does when it can be tapped";
    EXPECT_FALSE(game->doubleItem->isVisible());

    EXPECT_EQ(imageOf(game->freeSpinPlate), "qv/gfx/btn_spin_free.png");
    EXPECT_EQ(game->freeSpinPlate->getPosition(), engine::Vec2(867.5f, 92.5f));
    const engine::Size plate = game->freeSpinPlate->getContentSize();
    EXPECT_EQ(game->freeSpinLabel->getParent(), game->freeSpinPlate);

    struct Label {
        CCBMFontEx* label;
        const char* font;
        engine::Vec2 at;
        int64_t shows;
    };
    // The free spin label is a child of the plate, so its place is in the plate's own coordinates:
    // centred, and a fifth of the height plus 10 up. On a plate 100 high that would be 30.
    const engine::Vec2 onPlate(plate.width / 2.0f, plate.height * 0.2f + 10.0f);
    for (const Label& label : {Label{game->freeSpinLabel, "qv/fnt/fnt2.fnt", onPlate, 0},
                               Label{game->betLabel, "qv/fnt/fnt11.fnt", {404.5f, 38.0f},
                                     data->getBet(game->betIndex)},
                               Label{game->winLabel, "qv/fnt/fnt12.fnt", {670.5f, 40.0f}, 0},
                               Label{game->gemsLabel, "qv/fnt/fnt12.fnt", {90.5f, 22.0f}, data->getGems()}}) {
        SCOPED_TRACE(label.font);
        EXPECT_EQ(label.label->getFontName(), label.font);
        EXPECT_EQ(label.label->getPosition(), label.at);
        EXPECT_EQ(label.label->getCurrent(), label.shows);
        // These labels show bare numbers, without a currency sign.
        EXPECT_EQ(label.label->getString().find('$'), std::string::npos);
    }
    EXPECT_EQ(game->winParticles->getPosition(), engine::Vec2(670.5f, 40.0f));
    EXPECT_FALSE(game->winParticles->isActive()) << "stopped until a big win";
    EXPECT_FALSE(game->winParticles->isEmpty());
    EXPECT_EQ(resourceErrors(log.lines()), std::vector<std::string>());
}

// The double-up button, once shown, turns about its vertical axis in 1 s and rests 3 s, for ever.
TEST_F(Hud, TheDoubleUpButtonTurnsOnceEveryFourSeconds)
{
    ScriptedGame* game = open<ScriptedGame>();
    // Made visible by hand, so the turning can be timed without playing a win first.
    game->doubleItem->setVisible(true);
    const float start = game->doubleItem->getOrbitState().zAngle;
    stepSeconds(0.5);
    // A full turn in 1 s makes half a second 180 degrees. The tolerance of 15 degrees is about
    // 0.04 s of turning, room for where the frames fall.
    EXPECT_NEAR(game->doubleItem->getOrbitState().zAngle - start, 180.0f, 15.0f);
    // The extra frame carries the clock just past 1 s, so the turn has surely ended.
    stepSeconds(0.5 + kDt);
    EXPECT_NEAR(game->doubleItem->getOrbitState().zAngle, 360.0f, 0.01f);
    stepSeconds(2.5);
    EXPECT_NEAR(game->doubleItem->getOrbitState().zAngle, 360.0f, 0.01f) << "resting";
    // The clock is now a little past 4.25 s. The second turn began at 4 s, so a quarter of a
    // second gives 90 degrees; the angle starts again from 0 and does not run on to 450.
    stepSeconds(0.75);
    EXPECT_NEAR(game->doubleItem->getOrbitState().zAngle, 90.0f, 15.0f) << "a quarter into the next turn";
    EXPECT_EQ(game->doubleItem->getOrbitState().xAngle, 0.0f);
}

TEST_F(Hud, ASceneOpensWithoutBoosterOrMusicAndRegistersItsStatusBar)
{
    DataCenter* data = DataCenter::sharedCenter();
    // The data centre is shared and outlives a scene, so a booster left from before has to be
    // reset by the opening itself.
    data->boostMultiplier = 5;
    // Cleared before the opening, so that the calls examined below come from the opening.
    clearAudio();
    ScriptedGame* game = open<ScriptedGame>();
    EXPECT_EQ(data->boostMultiplier, 1);
    const auto& calls = engine::AudioEngine::getInstance()->getRecorder()->getCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const engine::AudioCall& call) { return call.kind == engine::AudioCall::Kind::StopMusic; }));
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const engine::AudioCall& call) { return call.kind == engine::AudioCall::Kind::PlayMusic; }));
    EXPECT_EQ(data->purchaseObs, game->title);
    EXPECT_EQ(game->title->getPositionY(), Util::offsetY());
    EXPECT_EQ(game->title->hudGemsLabel, game->gemsLabel);
    EXPECT_EQ(game->gemsLabel->getCurrent(), data->getGems());

    // The status bar counts the HUD's gems label along with its own.
    data->addGems(25);
    // The label's target is compared, not its current number: no frame is stepped here, so a count
    // still running need not have arrived.
    game->title->updateChipsAndGems();
    EXPECT_EQ(game->gemsLabel->getTarget(), data->getGems());
}

TEST_F(Hud, TheBoosterButtonOpensThePanelAboutItsCornerAndThePaytableButtonThePages)
{
    ScriptedGame* game = open<ScriptedGame>();
    clearAudio();
    tapLayout(kBoostButton);
    EXPECT_EQ(effectsPlayed().front(), "button");
    const auto panels = childrenOf<BoosterChoseLayerEx>(game);
    ASSERT_EQ(panels.size(), 1u);
    // An anchor of (0.1, 0.1) lies close to the booster button, which stands at 78.5 of 960 across
    // and 77 of 640 up, about 0.08 and 0.12. Scaling the panel therefore seems to start from the
    // button.
    EXPECT_EQ(panels[0]->getAnchorPoint(), engine::Vec2(0.1f, 0.1f));
    EXPECT_EQ(panels[0]->delegate, game);
    // The panel gets a second to go before the paytable button is tapped, which keeps the two
    // openings apart.
    panels[0]->dismiss();
    stepSeconds(1.0);

    clearAudio();
    tapLayout(kPaytableButton);
    EXPECT_EQ(effectsPlayed().front(), "button");
    EXPECT_EQ(childrenOf<PaytableLayerEx>(game).size(), 1u);
    headless::step(30);
    EXPECT_GT(timesDrawn("img_pt1_4.png"), 0u);
}

}  // namespace
