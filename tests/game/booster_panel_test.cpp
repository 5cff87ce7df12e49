/*
 * Drives the booster panel with simulated taps and counted frames, then checks the shared
 * multiplier, the calls to the panel's owner, the sounds and the pictures drawn. Tests that use
 * openPanel set the multiplier in the shared data centre first, because openPanel reads it to
 * create the panel with that booster active. Taps and expected pictures are given as layout
 * points, and the renderer's recorded quads tell what a frame showed. Folding and unfolding take a
 * fixed number of frames, so the tests step to just before and just after the end.
 */
#include "BoosterChoseLayerEx.h"
#include "DataCenter.h"
#include "Util.h"
#include "game/support/ui_stage.h"
#include "slots/slots3/SlotView.h"

#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/recording_renderer.h"
#include "engine/ref.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const Vec2 kBuy(96.0f, 427.5f);
const Vec2 kOutside(600.0f, 300.0f);
const Vec2 kStoreBuyNow(469.5f, 122.0f);
const Vec2 kStoreClose(781.5f, 550.5f);
// The steps in the tests add up to these two lengths, sometimes in parts such as 9 + 6 or 2 + 12 +
// 1, so a new duration in the panel means changing those parts too.
constexpr int kUnfoldFrames = 15;
constexpr int kFoldFrames = 15;
constexpr const char* kCancel = "qv/gfx/img_cancelboost.png";

// One multiplier button: the picture it has while its booster is not active, and its centre in the
// layout. The centres lie 64 points apart in one column.
struct Booster {
    int multiplier;
    const char* image;
    Vec2 at;
};
const Booster kBoosters[] = {
    {2, "qv/gfx/btn_2x.png", {96.0f, 165.5f}},
    {3, "qv/gfx/btn_3x.png", {96.0f, 229.5f}},
    {5, "qv/gfx/btn_5x.png", {96.0f, 293.5f}},
    {10, "qv/gfx/btn_10x.png", {96.0f, 357.5f}},
};

// An unlisted multiplier yields the 2x entry instead of failing, so callers pass 2, 3, 5 or 10.
// The 0 that means "no tap" in the case tables is filtered out before the call.
const Booster& booster(int multiplier)
{
    for (const Booster& b : kBoosters) {
        if (b.multiplier == multiplier) {
            return b;
        }
    }
    return kBoosters[0];
}

// Turns the owner callbacks into strings in the order they arrive, such as "use 5", so that one
// vector comparison checks which call came, its argument and that no second one followed.
class RecordingOwner final : public BoosterChoseLayerDelegateEx {
public:
    void onCancelBoost() override { calls.push_back("cancel"); }
    void onUseBoost(int multiplier) override { calls.push_back("use " + std::to_string(multiplier)); }
    std::vector<std::string> calls;
};

class BoosterPanelTest : public testsupport::UiStage {
protected:
    // As the machine scene opens it: with the active multiplier, pivoting near its bottom left.
    void openPanel()
    {
        panel.reset(BoosterChoseLayerEx::create(DataCenter::sharedCenter()->boostMultiplier));
        panel->setAnchorPoint({0.1f, 0.1f});
        panel->show();
        panel->delegate = &owner;
        layout->addChild(panel.get());
        headless::step(kUnfoldFrames);
        // From here on effectsPlayed reports just the sounds caused by the test's own taps.
        clearAudio();
    }

    // Which picture each booster button shows: its own or the cancel image.
    std::vector<std::string> buttonImages() const
    {
        // A frame has to be rendered before the recorded quads reflect the latest tap. It also
        // moves running animations on by one frame, which counts for a caller that measures time
        // in frames.
        headless::step();
        std::vector<std::string> shown;
        for (const Booster& b : kBoosters) {
            const bool own = drawnAt(b.image, b.at);
            const bool cancel = drawnAt(kCancel, b.at);
            // Both pictures or neither at the spot gives "?", which no expected list contains, so
            // a missing or doubled picture fails the comparison.
            shown.push_back(own == cancel ? "?" : own ? "own" : "cancel");
        }
        return shown;
    }

    bool panelOnStage() const { return panel->getParent() != nullptr; }

    void TearDown() override
    {
        // The panel was given the address of owner, so the fixture drops its reference here, while
        // owner still exists.
        panel.reset();
        DataCenter::sharedCenter()->boostMultiplier = 1;
        UiStage::TearDown();
    }

    // This reference keeps the panel alive after it has left the layout, so panelOnStage can still
    // ask for its parent.
    engine::Retained<BoosterChoseLayerEx> panel;
    RecordingOwner owner;
};

using Images = std::vector<std::string>;

TEST_F(BoosterPanelTest, ItUnfoldsPastItsHeightAndSettlesAtFullHeightIn025s)
{
    // Built by hand because openPanel would step through the whole unfolding at once and hide the
    // peak in the middle.
    panel.reset(BoosterChoseLayerEx::create(1));
    EXPECT_EQ(panel->getScaleY(), 0.0f);
    panel->setAnchorPoint({0.1f, 0.1f});
    panel->show();
    layout->addChild(panel.get());
    // The peak of 1.1 comes after 9 of the 15 frames; the other 6 bring the height back to exactly
    // 1.
    headless::step(9);
    EXPECT_NEAR(panel->getScaleY(), 1.1f, 1e-4f);
    headless::step(6);
    EXPECT_EQ(panel->getScaleY(), 1.0f);
    EXPECT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_EQ(buttonImages(), (Images{"own", "own", "own", "own"}));
    EXPECT_TRUE(drawnAt("qv/gfx/btn_buybooster.png", kBuy));
    EXPECT_TRUE(drawnAt("qv/gfx/img_boost_bg.png", {96.0f, 293.5f}));
}

TEST_F(BoosterPanelTest, TheActiveBoosterShowsAsCancelAndCancellingFoldsThePanel)
{
    DataCenter::sharedCenter()->boostMultiplier = 3;
    openPanel();
    EXPECT_EQ(buttonImages(), (Images{"own", "cancel", "own", "own"}));

    // Tapping the active booster cancels it: the multiplier falls back to 1 and the owner hears
    // "cancel", not "use 1".
    tapLayout(booster(3).at);
    EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, 1);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"cancel"});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    // After 14 frames the panel is still a child of the layout; the 15th removes it.
    headless::step(kFoldFrames - 1);
    EXPECT_TRUE(panelOnStage());
    headless::step();
    EXPECT_FALSE(panelOnStage());
}

struct ChoiceCase {
    int active;
    int chosen;
    Images after;
};

// Starting at 10 and tapping 2, for example, the 2x spot turns into cancel while the 10x spot goes
// from cancel back to its own picture, so one choice changes two buttons.
TEST_F(BoosterPanelTest, ChoosingABoosterMakesItTheCancelButtonAndGivesThePreviousOneItsImageBack)
{
    const ChoiceCase cases[] = {
        {1, 2, {"cancel", "own", "own", "own"}},
        {3, 5, {"own", "own", "cancel", "own"}},
        {10, 2, {"cancel", "own", "own", "own"}},
        {2, 10, {"own", "own", "own", "cancel"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + " -> " + std::to_string(c.chosen));
        startStage({});
        // The owner belongs to the fixture and outlives each case, so its calls would pile up over
        // the loop.
        owner.calls.clear();
        DataCenter::sharedCenter()->boostMultiplier = c.active;
        openPanel();
        tapLayout(booster(c.chosen).at);
        EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, c.chosen);
        EXPECT_EQ(owner.calls, std::vector<std::string>{"use " + std::to_string(c.chosen)});
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
        EXPECT_EQ(buttonImages(), c.after);
        // Waits as long as a fold would take; a panel that had started to fold would be gone by
        // now.
        headless::step(kFoldFrames);
        EXPECT_TRUE(panelOnStage()) << "the panel stays open";
        EXPECT_EQ(panel->getScaleY(), 1.0f);
    }
}

TEST_F(BoosterPanelTest, ATouchOutsideItsButtonsFoldsItAwayWithItsButtonsDeadDuringTheFold)
{
    // The button lies in the layout under the point of the miss, so its counter shows whether a
    // touch got past the panel.
    int sceneTaps = 0;
    engine::MenuItem* sceneButton = engine::MenuItem::create([&sceneTaps](engine::Ref*) { ++sceneTaps; });
    sceneButton->setContentSize(engine::Size(100, 100));
    sceneButton->setPosition(kOutside);
    layout->addChild(engine::Menu::create(sceneButton));

    DataCenter::sharedCenter()->boostMultiplier = 5;
    openPanel();
    tapLayout(kOutside);
    EXPECT_EQ(sceneTaps, 0) << "the panel's filter takes the touch";
    EXPECT_TRUE(effectsPlayed().empty());
    // The steps 2 + 12 + 1 make up the 15 frames of one fold. Were the second miss below to
    // restart the fold, the panel would still be there at the end.
    headless::step(2);
    EXPECT_GT(panel->getScaleY(), 1.0f) << "the fold first stretches the panel";

    // Mid-fold, with the panel still near full height: no button answers, and a second miss adds nothing.
    tapLayout(booster(2).at);
    tapLayout(booster(5).at);
    tapLayout(kBuy);
    tapLayout(kOutside);
    headless::step(kFoldFrames - 3);
    EXPECT_TRUE(panelOnStage());
    headless::step();
    EXPECT_FALSE(panelOnStage());
    EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, 5);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(sceneTaps, 0);

    headless::step();
    tapLayout(kOutside);
    EXPECT_EQ(sceneTaps, 1) << "the scene is free again once the panel is gone";
}

TEST_F(BoosterPanelTest, TheBuyButtonOpensTheGemsPageOverThePanelAndThatStoreTakesTheTouches)
{
    DataCenter::sharedCenter()->boostMultiplier = 2;
    openPanel();
    tapLayout(kBuy);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    headless::step(30);
    EXPECT_TRUE(drawn("qv/gfx/img_gems_bg.png"));
    EXPECT_FALSE(drawn("qv/gfx/img_coins_bg.png"));

    // The store's own filter is asked first: its buttons work, and a miss does not fold the panel.
    tapLayout(kStoreBuyNow);
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(host.named("buy").size(), 1u);
    EXPECT_EQ(host.named("buy")[0].params["sku"].asString(), "com.vornhalt.grevoslots2.bt006");
    tapLayout(kOutside);
    tapLayout(booster(10).at);
    // One frame more than a fold needs: if the miss had reached the panel it would be gone, and if
    // the 10x button had answered the multiplier would no longer be 2.
    headless::step(kFoldFrames + 1);
    EXPECT_TRUE(panelOnStage());
    EXPECT_EQ(panel->getScaleY(), 1.0f);
    EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, 2);
    EXPECT_TRUE(owner.calls.empty());

    tapLayout(kStoreClose);
    headless::step(7);
    EXPECT_FALSE(drawn("qv/gfx/img_gems_bg.png"));
    // The same tap that did nothing under the store now chooses 10x, so the panel has become
    // usable again.
    tapLayout(booster(10).at);
    EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, 10);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"use 10"});
}

struct SpinCase {
    const char* what;
    int active;
    // The button tapped, 0 for none (the panel is only folded away).
    int tapped;
    int64_t gemsCharged;
};

// The charge equals the multiplier in force at the spin, except that 1 costs nothing. In "3x
// cancelled" the tap on the active 3x sets the multiplier to 1, so the 40 gems stay 40; "5x kept"
// leaves 35 without any tap.
TEST_F(BoosterPanelTest, TheChosenBoosterIsChargedInGemsAtTheNextSpinOfTheMachine)
{
    const SpinCase cases[] = {
        {"2x chosen", 1, 2, 2},
        {"3x chosen", 1, 3, 3},
        {"5x chosen over 3x", 3, 5, 5},
        {"10x chosen", 1, 10, 10},
        {"3x cancelled", 3, 3, 0},
        {"panel folded without a choice", 1, 0, 0},
        {"5x kept", 5, 0, 5},
    };
    constexpr int64_t kLineBet = 4;
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataCenter* data = startStage({{"chips", "100000"}, {"gems", "40"}});
        // A fixed seed makes the drand48 family of random numbers repeat from run to run.
        srand48(7);
        auto* machine = vornhalt::slots3::SlotMachine::create();
        layout->addChild(machine);
        // Must come after startStage, which supplies the data centre, and before openPanel, which
        // reads the multiplier.
        data->boostMultiplier = c.active;
        openPanel();
        if (c.tapped != 0) {
            tapLayout(booster(c.tapped).at);
        }
        // A choice leaves the panel open, so this miss folds it; after a cancel the fold is
        // already running and the miss changes nothing.
        tapLayout(kOutside);
        headless::step(kFoldFrames + 1);
        ASSERT_FALSE(panelOnStage());
        EXPECT_EQ(data->getGems(), 40) << "the panel charges nothing itself";

        EXPECT_EQ(machine->spin(kLineBet, 0), 0);
        EXPECT_EQ(data->getGems(), 40 - c.gemsCharged);
        // The booster does not raise the stake in chips: 50 * 4 = 200 leave the balance at 99800
        // in every case.
        EXPECT_EQ(data->getChips(), 100000 - 50 * kLineBet);
    }
}

struct PressCase {
    int active;
    // Chosen before the press, 0 for none.
    int chosen;
    int pressed;
    const char* picture;
    // The panel's own pictures darken to 120; a button as first made keeps the menu items' usual 90.
    std::uint8_t tint;
};

TEST_F(BoosterPanelTest, APressedButtonShowsADarkerCopyOfWhatItShows)
{
    // The colour of the picture of image drawn centred at the layout point; white when none is.
    const auto tintAt = [](const std::string& image, const Vec2& at) {
        // Opposite corners averaged give the centre on screen; taking off the offsets turns it
        // into a layout point. The slash before the name stops a longer file name with the same
        // ending from matching.
        for (const engine::RecordedQuad& quad : headless::renderer().quads()) {
            const Vec2 centre((quad.corners[0].x + quad.corners[2].x) / 2.0f - Util::offsetX(),
                              (quad.corners[0].y + quad.corners[2].y) / 2.0f - Util::offsetY());
            if (quad.textureKey.ends_with("/" + image) && centre.distance(at) < 0.01f) {
                return engine::Color3B(quad.color.r, quad.color.g, quad.color.b);
            }
        }
        return engine::Color3B(255, 255, 255);
    };
    // With 3x active, the untouched 5x button darkens to 90. After 5x is chosen, the 3x button has
    // been given its picture back by the panel and darkens to 120.
    const PressCase cases[] = {
        {3, 0, 3, kCancel, 120},
        {3, 0, 5, "qv/gfx/btn_5x.png", 90},
        {3, 5, 5, kCancel, 120},
        {3, 5, 3, "qv/gfx/btn_3x.png", 120},
        {1, 2, 2, kCancel, 120},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + " active, " + std::to_string(c.chosen) + " chosen, " +
                     std::to_string(c.pressed) + " pressed");
        startStage({});
        DataCenter::sharedCenter()->boostMultiplier = c.active;
        openPanel();
        if (c.chosen != 0) {
            tapLayout(booster(c.chosen).at);
        }
        const int multiplier = DataCenter::sharedCenter()->boostMultiplier;
        // A touch that begins without ending holds the button down, so the next frame draws its
        // pressed picture.
        headless::touchBegan(0, onScreen(booster(c.pressed).at));
        headless::step();
        EXPECT_EQ(tintAt(c.picture, booster(c.pressed).at), engine::Color3B(c.tint, c.tint, c.tint));
        headless::touchCancelled(0, onScreen(booster(c.pressed).at));
        headless::step();
        EXPECT_EQ(tintAt(c.picture, booster(c.pressed).at), engine::Color3B(255, 255, 255)) << "released";
        EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, multiplier) << "a cancelled press chooses nothing";
    }
}

TEST_F(BoosterPanelTest, ThePanelLoadsEveryPictureItShows)
{
    // An active booster is needed for the cancel picture to be among those shown.
    DataCenter::sharedCenter()->boostMultiplier = 10;
    openPanel();
    headless::step();
    EXPECT_TRUE(drawn(kCancel));
    // The text after the check is evaluated only on failure, when the log has a first line to
    // print.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
