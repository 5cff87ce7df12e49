// The four spin statuses of a machine scene, played through a scene whose machine answers scripted codes:
// the controls each status shows, the tap, the hold into auto, auto play until the chips run short, the ten
// free spins, the fire spin, and the input block of free and fire mode.
#include "scenes/support/scene_stage.h"
#include "scripted_game.h"

#include "DialogModal.h"
#include "StoreDialogEx.h"
#include "Title.h"
#include "Util.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/layer_color.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;

// Drives the scene's spin status without a real machine: the scripted scene records the mode of
// each spin asked for and answers with queued codes, 0 meaning started. The tests call onSpinOver,
// onAutoSpinOver and their like themselves, as a machine layer would when its reels stop. A
// trigger such as onFreeSpin only sets the mode, and the end of the spin then turning starts the
// next one. Most expectations therefore compare the list of modes, the visible controls and the
// number of input blocks after each call.
constexpr int kBusy = 1;
constexpr int kChipsShort = 2;

struct Controls {
    bool spinShown;
    bool spinEnabled;
    bool autoShown;
    bool autoEnabled;
    bool plateShown;

    bool operator==(const Controls&) const = default;
};

// Lets a failed comparison print readable flags, shown before enabled: auto in its first two
// seconds prints as {spin 00, auto 10, plate 0}.
std::ostream& operator<<(std::ostream& out, const Controls& c)
{
    return out << "{spin " << c.spinShown << c.spinEnabled << ", auto " << c.autoShown << c.autoEnabled << ", plate "
               << c.plateShown << "}";
}

// A hidden auto button cannot be tapped, whatever its enabled state.
Controls controlsOf(const GameEx* game)
{
    const bool autoShown = game->autoSpinItem->isVisible();
    return {game->spinItem->isVisible(), game->spinItem->isEnabled(), autoShown,
            autoShown && game->autoSpinItem->isEnabled(), game->freeSpinPlate->isVisible()};
}

class SpinModes : public SceneStage {
protected:
    void SetUp() override
    {
        // The base sets up the stage that open needs, so it runs first.
        SceneStage::SetUp();
        game = open<ScriptedGame>();
        clearAudio();
    }

    // Holds the spin button until the hold has counted as a long press, and lets go.
    void holdIntoAuto()
    {
        engine::headless::touchBegan(0, onScreen(kSpinButton));
        ASSERT_TRUE(stepUntil([this] { return game->spinStatus == GameEx::kStatusAuto; }, 1.5));
        engine::headless::touchEnded(0, onScreen(kSpinButton));
    }

    std::size_t blocks() const { return childrenTagged(game, GameEx::kInputBlockTag); }
    int64_t freeSpinsShown() const { return game->freeSpinLabel->getCurrent(); }

    ScriptedGame* game = nullptr;
};

TEST_F(SpinModes, EachStatusShowsItsSpinControl)
{
    struct Case {
        int status;
        Controls controls;
    };
    // Auto shows its button disabled for its first 2 s; free keeps the spin button's enabled state.
    const Case cases[] = {
        {GameEx::kStatusNormal, {true, true, false, false, false}},
        {GameEx::kStatusAuto, {false, false, true, false, false}},
        {GameEx::kStatusFree, {false, false, false, false, true}},
        {GameEx::kStatusFire, {true, true, false, false, false}},
    };
    EXPECT_EQ(controlsOf(game).spinShown, true);
    for (const Case& c : cases) {
        // Going through auto first leaves the spin button hidden and disabled. Normal and fire
        // must then enable it again, while free is seen to keep it disabled.
        game->_changeSpinStatus(GameEx::kStatusNormal);
        game->_changeSpinStatus(GameEx::kStatusAuto);
        game->_changeSpinStatus(c.status);
        EXPECT_EQ(game->spinStatus, c.status);
        EXPECT_EQ(controlsOf(game), c.controls) << "status " << c.status;
    }
}

TEST_F(SpinModes, ATapStartsOneNormalSpinAndATapWhileBusyOnlyClicks)
{
    // A leftover win and a visible double button are set up so that the tap can be seen to clear
    // both.
    game->winLabel->update2Value(500, false);
    game->doubleItem->setVisible(true);
    tapLayout(kSpinButton);
    EXPECT_EQ(game->modes, std::vector<int>{GameEx::kStatusNormal});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    // Three quiet orbs fly from the spin button.
    ASSERT_EQ(game->expBatch->getChildrenCount(), 3u);
    EXPECT_EQ(game->expBatch->getChildren()[0]->getPosition(), kSpinButton);
    EXPECT_EQ(game->winLabel->getCurrent(), 0);
    EXPECT_FALSE(game->doubleItem->isVisible());

    clearAudio();
    // This spin is asked for, so modes grows to 2, but it is refused: no new orbs join the three
    // already there.
    game->codes.push_back(kBusy);
    tapLayout(kSpinButton);
    EXPECT_EQ(game->modes.size(), 2u);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    EXPECT_EQ(game->expBatch->getChildrenCount(), 3u);
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
}

TEST_F(SpinModes, AOneSecondHoldStartsAutoAndTheAutoButtonWorksTwoSecondsLater)
{
    engine::headless::touchBegan(0, onScreen(kSpinButton));
    int heldFrames = 0;
    // The bound of 90 frames ends the loop if auto never starts. At 60 frames a second the
    // expected hold of one second is about 60 frames.
    while (game->spinStatus != GameEx::kStatusAuto && heldFrames < 90) {
        engine::headless::step();
        ++heldFrames;
    }
    EXPECT_NEAR(heldFrames, 60, 1);
    EXPECT_TRUE(log.contains("long touched"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"active_auto"});
    EXPECT_EQ(game->modes, std::vector<int>{GameEx::kStatusAuto});
    // Letting go is no tap: the spin button went with the hold.
    engine::headless::touchEnded(0, onScreen(kSpinButton));
    EXPECT_EQ(game->modes.size(), 1u);
    EXPECT_EQ(controlsOf(game), (Controls{false, false, true, false, false}));

    // One frame short of two seconds the button must still be disabled. The two steps after that
    // cross the limit with a frame to spare for rounding.
    headless::step(framesOf(2.0) - 1);
    EXPECT_FALSE(game->autoSpinItem->isEnabled());
    headless::step(2);
    EXPECT_TRUE(game->autoSpinItem->isEnabled());

    // The auto button ends auto play; the spin turning then ends without a follower.
    clearAudio();
    // The auto button lies where the spin button was, so the same point now reaches it.
    tapLayout(kSpinButton);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    // Plays the end of the spin that was still turning. The status is normal again, so no follower
    // is asked for and modes stays at one entry.
    game->onAutoSpinOver();
    EXPECT_TRUE(log.contains("in auto spin, status;0"));
    EXPECT_EQ(game->modes.size(), 1u);
}

TEST_F(SpinModes, AutoSpinsFollowEachOtherUntilTheChipsRunShort)
{
    holdIntoAuto();
    // Queued after the hold, whose own spin was answered by the default 0. The three ends below
    // ask for three more spins: two start and the last is refused for lack of chips, which makes
    // four modes in all.
    game->codes = {0, 0, kChipsShort};
    for (int over = 1; over <= 3; ++over) {
        game->onAutoSpinOver();
    }
    EXPECT_EQ(game->modes, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(log.count("in auto spin, status;1"), 3u);
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_EQ(controlsOf(game), (Controls{true, true, false, false, false}));
    EXPECT_EQ(timesPlayed("no_money"), 1u);
    ASSERT_EQ(childrenOf<StoreDialogEx>(game).size(), 1u);
    headless::step();
    EXPECT_EQ(timesDrawn("img_coins_bg.png"), 1u);
    EXPECT_EQ(timesDrawn("img_gems_bg.png"), 0u);
}

TEST_F(SpinModes, TenFreeSpinsFollowTheirTriggerBehindTheBlockAndAutoDoesNotResume)
{
    for (const int triggerStatus : {GameEx::kStatusNormal, GameEx::kStatusAuto}) {
        SCOPED_TRACE("triggered in status " + std::to_string(triggerStatus));
        // A fresh scene for each pass starts with an empty list of modes and no codes left over.
        game = open<ScriptedGame>();
        if (triggerStatus == GameEx::kStatusAuto) {
            holdIntoAuto();
        } else {
            tapLayout(kSpinButton);
        }
        clearAudio();
        // The argument does not set the number of free spins: with 3 here, as with 10 in other
        // tests, the label starts at 10.
        game->onFreeSpin(3);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"free_spin"});
        EXPECT_EQ(game->spinStatus, GameEx::kStatusFree);
        EXPECT_EQ(controlsOf(game).plateShown, true);
        EXPECT_EQ(freeSpinsShown(), 10);
        EXPECT_EQ(blocks(), 1u);

        // The trigger's own end starts the first free spin.
        if (triggerStatus == GameEx::kStatusAuto) {
            game->onAutoSpinOver();
        } else {
            game->onSpinOver();
        }
        std::vector<int64_t> shown = {freeSpinsShown()};
        // Nine ends take the label from 10 to 1, each starting the next spin. The tenth end, after
        // the loop, starts none and closes the mode.
        for (int spin = 1; spin < 10; ++spin) {
            // Nothing under the block can be touched.
            tapLayout(kSpinButton);
            EXPECT_EQ(blocks(), 1u);
            game->onFreeSpinOver();
            shown.push_back(freeSpinsShown());
        }
        EXPECT_EQ(shown, (std::vector<int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        game->onFreeSpinOver();

        // The trigger and ten free spins make eleven entries. A tap that got through the block
        // would add another and break the match.
        std::vector<int> expected = {triggerStatus};
        expected.insert(expected.end(), 10, GameEx::kStatusFree);
        EXPECT_EQ(game->modes, expected);
        EXPECT_EQ(game->freeSpinsLeft, 0);
        EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
        EXPECT_EQ(controlsOf(game), (Controls{true, true, false, false, false}));
        EXPECT_EQ(blocks(), 0u);
    }
}

TEST_F(SpinModes, TheFreeSpinBannerTakesTouchesForItsThreePointSixSeconds)
{
    const std::size_t before = game->getChildrenCount();
    game->onFreeSpin(10);
    // The block and the banner's overlay.
    ASSERT_EQ(game->getChildrenCount(), before + 2);
    // The overlay is the child added last, after the block.
    engine::Node* overlay = game->getChildren().back();
    headless::step(framesOf(3.6) - 1);
    EXPECT_EQ(overlay->getParent(), game);
    headless::step(2);
    // Only the overlay has gone. The block belongs to the mode, which is still running, and not to
    // the banner.
    EXPECT_EQ(game->getChildrenCount(), before + 1);
    EXPECT_EQ(blocks(), 1u);
}

// Over a screen dimmed to 150 the banner swings in from the left in 0.3 s, bobs down and up three times in
// 3 s and swings out to the right in 0.3 s.
TEST_F(SpinModes, TheFreeSpinBannerSwingsInBobsThreeTimesAndSwingsOut)
{
    game->onFreeSpin(10);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"free_spin"});
    // The parts are taken by position: the dimmer, the modal layer that holds touches, then the
    // banner on top.
    const auto& parts = game->getChildren().back()->getChildren();
    ASSERT_EQ(parts.size(), 3u);
    auto* dimmer = dynamic_cast<engine::LayerColor*>(parts[0]);
    ASSERT_NE(dimmer, nullptr);
    // Moving back by the offsets puts the dimmer at the window's corner, so at the full window
    // size it also covers the margins around the scene.
    EXPECT_EQ(dimmer->getPosition(), engine::Vec2(-Util::offsetX(), -Util::offsetY()));
    EXPECT_EQ(dimmer->getContentSize(), engine::Director::getInstance()->getWinSize());
    EXPECT_EQ(dimmer->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<DialogModal*>(parts[1]), nullptr);
    auto* banner = dynamic_cast<engine::Sprite*>(parts[2]);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getFrameName(), "qv/gfx/img_fs.png");
    const float w = banner->getContentSize().width;
    // The centre starts half the banner's width left of the edge, so the banner is just out of
    // sight.
    EXPECT_EQ(banner->getPosition(), engine::Vec2(-w / 2.0f, 400.0f));
    EXPECT_EQ(banner->getOpacity(), 0);

    struct Moment {
        double at;
        float x, y, scale;
    };
    // Each a frame after the step ends, so the next one has just begun.
    const Moment moments[] = {
        {0.3, 480.0f, 400.0f, 1.0f},  {0.8, 480.0f, 390.0f, 0.95f}, {1.3, 480.0f, 400.0f, 1.05f},
        {2.3, 480.0f, 400.0f, 1.05f}, {2.8, 480.0f, 390.0f, 0.95f},
    };
    double now = 0.0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE("at " + std::to_string(moment.at) + " s");
        // Steps only the time since the last moment: from 0.3 to 0.8 s that is 0.5 s, as the extra
        // frame is in both.
        stepSeconds(moment.at + kDt - now);
        now = moment.at + kDt;
        EXPECT_NEAR(banner->getPositionX(), moment.x, 0.5f);
        EXPECT_NEAR(banner->getPositionY(), moment.y, 0.5f);
        EXPECT_NEAR(banner->getScale(), moment.scale, 0.005f);
        EXPECT_EQ(banner->getOpacity(), 255);
        EXPECT_EQ(dimmer->getOpacity(), 150);
    }
    // Just before the swing out: back up and grown.
    stepSeconds(3.3 - kDt - now);
    EXPECT_NEAR(banner->getPositionY(), 400.0f, 0.5f);
    EXPECT_NEAR(banner->getScale(), 1.05f, 0.005f);
    EXPECT_EQ(banner->getOpacity(), 255);
    now = 3.3 - kDt;
    // Stops two frames before the end, because the overlay is removed at 3.6 s and the banner
    // pointer goes with it.
    stepSeconds(3.6 - 2 * kDt - now);
    EXPECT_GT(banner->getPositionX(), 960.0f) << "off the right edge";
    EXPECT_LT(banner->getOpacity(), 30);
}

TEST_F(SpinModes, AFireSpinFollowsItsTriggerBehindTheBlockAndAsksForTheGameScreenAdvert)
{
    tapLayout(kSpinButton);
    clearAudio();
    game->onFireSpin();
    EXPECT_TRUE(log.contains("onFireSpin"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"fire"});
    EXPECT_EQ(game->spinStatus, GameEx::kStatusFire);
    EXPECT_EQ(blocks(), 1u);
    // onFireSpin alone started nothing. This end of the trigger asks for the fire spin, and the
    // advert waits until that spin is over too.
    game->onSpinOver();
    EXPECT_EQ(game->modes, (std::vector<int>{GameEx::kStatusNormal, GameEx::kStatusFire}));
    EXPECT_EQ(messagesNamed("showCBADs"), 0u);

    game->onFireSpinOver();
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_EQ(blocks(), 0u);
    const auto adverts = host.named("showCBADs");
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_EQ(adverts[0].params["cb"].asString(), "Game Screen");
}

TEST_F(SpinModes, TheBlockIsAddedOnlyWhenNoneIsThereAndEveryBlockGoesWithItsMode)
{
    // Three triggers in a row, two free and one fire, must still leave a single block.
    game->onFreeSpin(10);
    game->onFreeSpin(10);
    game->onFireSpin();
    EXPECT_EQ(blocks(), 1u);
    // A stray second block goes as well.
    engine::Node* stray = engine::Node::create();
    game->addChild(stray, 0, GameEx::kInputBlockTag);
    game->_changeSpinStatus(GameEx::kStatusFire);
    game->onFireSpinOver();
    EXPECT_EQ(blocks(), 0u);

    game->onFreeSpin(10);
    game->addChild(engine::Node::create(), 0, GameEx::kInputBlockTag);
    // With 1 left the next end counts as the end of the last free spin, which saves playing the
    // other nine.
    game->freeSpinsLeft = 1;
    game->onFreeSpinOver();
    EXPECT_EQ(blocks(), 0u);
}

TEST_F(SpinModes, ComingBackFromAPushedSceneEndsOnlyAuto)
{
    struct Case {
        int status;
        int after;
        std::size_t blocks;
    };
    const Case cases[] = {
        {GameEx::kStatusNormal, GameEx::kStatusNormal, 0},
        {GameEx::kStatusAuto, GameEx::kStatusNormal, 0},
        {GameEx::kStatusFree, GameEx::kStatusFree, 1},
        {GameEx::kStatusFire, GameEx::kStatusFire, 1},
    };
    for (const Case& c : cases) {
        game = open<ScriptedGame>();
        // Free and fire are entered through their triggers, because those add the block expected
        // in the table; setting the status alone is enough for normal and auto.
        if (c.status == GameEx::kStatusFree) {
            game->onFreeSpin(10);
        } else if (c.status == GameEx::kStatusFire) {
            game->onFireSpin();
        } else {
            game->_changeSpinStatus(c.status);
        }
        engine::Director::getInstance()->pushScene(wrapInScene(engine::Layer::create()));
        // The director changes scenes between frames, so both the push and the pop need steps
        // before they take effect.
        headless::step(2);
        engine::Director::getInstance()->popScene();
        headless::step(2);
        EXPECT_EQ(game->spinStatus, c.after) << "status " << c.status;
        EXPECT_EQ(blocks(), c.blocks) << "status " << c.status;
        EXPECT_EQ(controlsOf(game).spinShown, c.after != GameEx::kStatusFree) << "status " << c.status;
    }
}

// What a pushed game paid shows when the scene comes back: the status bar and the HUD's gems count up to it.
TEST_F(SpinModes, ComingBackFromAPushedSceneShowsTheBalancesItChanged)
{
    DataCenter* data = game->dataCenter;
    engine::Director::getInstance()->pushScene(wrapInScene(engine::Layer::create()));
    headless::step(2);
    data->addChips(12345);
    data->addGems(7);
    // Makes sure the bar is out of date while the other scene is on top; otherwise the match after
    // the return would prove nothing.
    EXPECT_NE(game->title->chipsLabel->getTarget(), data->getChips());
    engine::Director::getInstance()->popScene();
    headless::step(2);
    // The label counts up over time, so its target is compared and not the number it shows at the
    // moment.
    EXPECT_EQ(game->title->chipsLabel->getTarget(), data->getChips());
    EXPECT_EQ(game->gemsLabel->getTarget(), data->getGems());
}

TEST_F(SpinModes, AChainedSpinTheMachineRefusesEndsItsModeWithALogLine)
{
    tapLayout(kSpinButton);
    game->onFreeSpin(10);
    // Queued after the tap has taken the default 0, so the refusal meets the first free spin. None
    // has been played, which is why the log line says 10 left.
    game->codes.push_back(kBusy);
    game->onSpinOver();
    EXPECT_TRUE(log.contains(">> free spin refused (1): the free spins end with 10 left"));
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_EQ(game->freeSpinsLeft, 0);
    EXPECT_EQ(blocks(), 0u);

    game->onFireSpin();
    game->codes.push_back(kBusy);
    game->onSpinOver();
    EXPECT_TRUE(log.contains(">> fire spin refused (1): the fire spin ends"));
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);
    EXPECT_EQ(blocks(), 0u);
    // The one advert comes from the fire mode, which asks for it even when its spin was refused.
    // The refused free spins asked for none.
    EXPECT_EQ(messagesNamed("showCBADs"), 1u);
}

}  // namespace
