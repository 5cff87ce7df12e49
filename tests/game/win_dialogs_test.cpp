/*
 * Plays the win announcements over a small scene and checks them moment by moment. Time moves in
 * headless steps of 0.01 s: a test adds a dialog to the machine layer, notes the frame count,
 * steps to a chosen time and reads positions, opacity, blend mode or scale there. Whether a dialog
 * takes the touches shows in a button beneath it, whose activations the fixture counts. Sounds are
 * read from the audio recorder and log lines from the fixture's log.
 */
#include "BigWinDialogEx.h"
#include "CongratDialog.h"
#include "DialogModal.h"
#include "SceneShape.h"
#include "game/support/game_fixture.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

constexpr double kDt = 1.0 / 100.0;
const Vec2 kSceneButton(480, 320);

// Every node of type T below root, in child order, depth first.
template <class T>
void collect(engine::Node* root, std::vector<T*>& found)
{
    // The root itself is not tested, and the children of a match are still searched. The cast also
    // accepts classes derived from T.
    for (engine::Node* child : root->getChildren()) {
        if (auto* match = dynamic_cast<T*>(child)) {
            found.push_back(match);
        }
        collect(child, found);
    }
}

template <class T>
std::vector<T*> findAll(engine::Node* root)
{
    std::vector<T*> found;
    collect(root, found);
    return found;
}

// Gives the first match in depth-first order, or null when no sprite below root shows the image.
engine::Sprite* spriteShowing(engine::Node* root, const std::string& image)
{
    for (engine::Sprite* sprite : findAll<engine::Sprite>(root)) {
        if (sprite->getFrameName() == image) {
            return sprite;
        }
    }
    return nullptr;
}

// A machine-like scene in the standard shape: its layer holds a button under the banner's place.
class WinDialogs : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
        headless::setFrameDt(static_cast<float>(kDt));
        machine = engine::Layer::create();
        engine::MenuItem* button = engine::MenuItem::create([this](engine::Ref*) { ++sceneTaps; });
        button->setContentSize({200, 100});
        button->setPosition(kSceneButton);
        machine->addChild(engine::Menu::create(button));
        scene = wrapInScene(machine);
        // wrapInScene puts a node between the scene and the machine layer; this is the one the
        // shake test watches.
        frame = scene->getChildren().front();
        engine::Director::getInstance()->runWithScene(scene);
        // One frame runs before the resting position is noted, so later comparisons start from a
        // scene that has already been stepped.
        headless::step();
        framePosition = frame->getPosition();
        // A fixed seed makes whatever draws from the drand48 family repeat from run to run.
        srand48(5);
        // Drops the lines that setting up the scene may have logged, so a test sees just its own.
        log.clear();
    }

    double since(std::uint64_t start) const { return static_cast<double>(headless::frameCount() - start) * kDt; }

    // Runs frames until the given time after start; a time already reached runs none. The small
    // slack absorbs rounding in frames * 0.01, which could otherwise cost one frame too many: 3.59
    // has to stop after 359 frames and 3.6 after 360, as the tests check changes that fall between
    // two such neighbours.
    void stepTo(std::uint64_t start, double seconds)
    {
        while (since(start) < seconds - 1e-9) {
            headless::step();
        }
    }

    bool tapReachesTheScene()
    {
        const int before = sceneTaps;
        headless::tap(kSceneButton);
        return sceneTaps > before;
    }

    // Lists the effects in the order they were started, cut to begin at "qv/" so that the resource
    // root drops out. A path without "qv/" would make substr throw.
    std::vector<std::string> effectsPlayed() const
    {
        std::vector<std::string> played;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecorder()->getCalls()) {
            if (call.kind == engine::AudioCall::Kind::PlayEffect) {
                played.push_back(call.path.substr(call.path.find("qv/")));
            }
        }
        return played;
    }

    engine::Scene* scene = nullptr;
    engine::Node* frame = nullptr;
    Vec2 framePosition;
    engine::Layer* machine = nullptr;
    int sceneTaps = 0;
};

TEST_F(WinDialogs, EachBigWinBannerPlaysItsOwnSoundOverTheCoins)
{
    struct Case {
        bool fiveOfKind;
        const char* banner;
        const char* sound;
    };
    for (const Case& variant : {Case{false, "qv/gfx/img_megawin.png", "qv/sfx/bigwin.mp3"},
                                Case{true, "qv/gfx/img_fiveofkind.png", "qv/sfx/five.mp3"}}) {
        // Without this the second round would also find the two sounds of the first.
        engine::AudioEngine::getInstance()->getRecorder()->clear();
        BigWinDialogEx* dialog = BigWinDialogEx::create(variant.fiveOfKind);
        machine->addChild(dialog);
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{variant.sound, "qv/sfx/coins_get2.mp3"}));
        engine::Sprite* banner = spriteShowing(dialog, variant.banner);
        ASSERT_NE(banner, nullptr) << variant.banner;
        EXPECT_FALSE(banner->isEmpty());
        EXPECT_EQ(banner->getContentSize(), engine::Size(640, 260));
        dialog->removeFromParent();
    }
}

TEST_F(WinDialogs, TheBigWinBannerDropsBobsAndTurnsAwayOnTime)
{
    BigWinDialogEx* dialog = BigWinDialogEx::create(false);
    machine->addChild(dialog);
    const std::uint64_t start = headless::frameCount();
    engine::Sprite* banner = spriteShowing(dialog, "qv/gfx/img_megawin.png");
    ASSERT_NE(banner, nullptr);
    // The dialog drops its children at 4.1 s and the banner is still read after that, so the test
    // holds its own reference. The cover is last read at 0.3 s and needs none.
    engine::Retained<engine::Sprite> keptBanner(banner);
    // The banner is 260 high and placed by its centre: 770 - 130 puts its lower edge at 640.
    EXPECT_EQ(banner->getPosition(), Vec2(480, 130 + 640)) << "just above the top edge";
    const std::vector<engine::LayerColor*> covers = findAll<engine::LayerColor>(dialog);
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers.front()->getContentSize(), engine::Director::getInstance()->getWinSize());
    EXPECT_EQ(covers.front()->getOpacity(), 0);

    // The expected centre height and scale at a time. The drop runs from 770 to 400, so half way
    // is (770 + 400) / 2 = 585. Each bob then dips to 390 at scale 0.95 and comes back to 400 at
    // 1.05, half a second each way.
    struct Moment {
        double at;
        float y;
        float scale;
    };
    // Half way through the exponential in-out drop the banner is half way down; then three bobs of 1 s.
    for (const Moment& moment : {Moment{0.3, 585, 1}, Moment{0.6, 400, 1}, Moment{1.1, 390, 0.95f},
                                 Moment{1.6, 400, 1.05f}, Moment{2.1, 390, 0.95f}, Moment{3.1, 390, 0.95f}}) {
        stepTo(start, moment.at);
        EXPECT_NEAR(banner->getPositionX(), 480.0f, 1e-3f) << "at " << moment.at;
        EXPECT_NEAR(banner->getPositionY(), moment.y, 0.5f) << "at " << moment.at;
        EXPECT_NEAR(banner->getScale(), moment.scale, 2e-3f) << "at " << moment.at;
        // Exact comparison works here because both sides come from the same literal, not from a
        // sum of steps.
        if (moment.at == 0.3) {
            EXPECT_EQ(covers.front()->getOpacity(), 120) << "the dimmer is dark after 0.3 s";
        }
    }
    // One frame before the change, so that together with the check at 3.6 s the switch of blend
    // mode is pinned to a single frame.
    stepTo(start, 3.59);
    EXPECT_EQ(banner->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    stepTo(start, 3.6);
    EXPECT_NEAR(banner->getPositionY(), 400.0f, 0.5f);
    EXPECT_NEAR(banner->getScale(), 1.05f, 2e-3f);
    EXPECT_EQ(banner->getBlendFunc(), engine::BlendFunc::ADDITIVE) << "additive from 3.6 s";

    // Half way through the 0.5 s exit from 3.6 to 4.1 s: scale 1.05 / 2, opacity about 255 / 2 and
    // 180 of the 360 degrees.
    stepTo(start, 3.85);
    EXPECT_NEAR(banner->getScale(), 1.05f / 2.0f, 2e-3f);
    EXPECT_NEAR(banner->getOpacity(), 127, 2);
    EXPECT_NEAR(banner->getOrbitState().zAngle, 180.0f, 0.5f);
    EXPECT_EQ(banner->getOrbitState().radius, 1.0f);
    EXPECT_EQ(banner->getOrbitState().xAngle, 0.0f);

    stepTo(start, 4.09);
    EXPECT_EQ(dialog->getChildrenCount(), 1u);
    stepTo(start, 4.1);
    EXPECT_EQ(banner->getScale(), 0.0f);
    EXPECT_EQ(banner->getOpacity(), 0);
    EXPECT_EQ(banner->getOrbitState().zAngle, 360.0f);
    EXPECT_EQ(dialog->getChildrenCount(), 0u) << "only the empty dialog is left";
    EXPECT_EQ(dialog->getParent(), machine);
    // Another second passes and the emptied dialog still does not remove itself from the layer.
    headless::step(100);
    EXPECT_EQ(dialog->getParent(), machine);
}

TEST_F(WinDialogs, TheBigWinTakesEveryTouchForItsFourPointOneSeconds)
{
    // Shows that the button answers without a dialog; otherwise the failed taps below would prove
    // nothing.
    ASSERT_TRUE(tapReachesTheScene());
    machine->addChild(BigWinDialogEx::create(false));
    const std::uint64_t start = headless::frameCount();
    EXPECT_FALSE(tapReachesTheScene());
    stepTo(start, 2.0);
    EXPECT_FALSE(tapReachesTheScene());
    // The last frame under the dialog; one frame later the same tap gets through.
    stepTo(start, 4.09);
    EXPECT_FALSE(tapReachesTheScene());
    stepTo(start, 4.1);
    EXPECT_TRUE(tapReachesTheScene());
}

TEST_F(WinDialogs, TheBigWinShakesTheScenesFrameForThreeSeconds)
{
    machine->addChild(BigWinDialogEx::create(false));
    const std::uint64_t start = headless::frameCount();
    int stillFrames = 0;
    // Stopping half a frame short of 3.0 keeps rounding out of the count: after 299 steps 2.99 <
    // 2.995 still holds, after 300 it does not, so exactly 300 frames run.
    while (since(start) < 3.0 - kDt / 2) {
        headless::step();
        stillFrames += frame->getPosition() == framePosition ? 1 : 0;
        // An offset of up to 5 on both axes is at most 5 * sqrt(2) long, about 7.07; 1.4143 is
        // rounded up to leave room for float error.
        EXPECT_LE((frame->getPosition() - framePosition).length(), 5.0f * 1.4143f);
    }
    EXPECT_EQ(stillFrames, 1) << "the shake's last frame puts the frame back";
    EXPECT_EQ(frame->getPosition(), framePosition);
    EXPECT_EQ(machine->getPosition(), Vec2(0, 0)) << "the layer inside the frame is not shaken itself";
    // Past the dialog's end at 4.1 s, to see that the exit does not move the frame again.
    stepTo(start, 4.5);
    EXPECT_EQ(frame->getPosition(), framePosition);
}

TEST_F(WinDialogs, TheWinBannerShowsTheAmountWithoutCurrencySign)
{
    struct Case {
        int64_t win;
        const char* text;
    };
    // Zero still shows a digit, 999 is the longest amount without a separator, and 1234567 needs
    // two.
    for (const Case& amount : {Case{0, "0"}, Case{1234567, "1,234,567"}, Case{999, "999"}}) {
        CongratDialog* dialog = CongratDialog::create(amount.win);
        machine->addChild(dialog);
        const std::vector<CCBMFontEx*> labels = findAll<CCBMFontEx>(dialog);
        ASSERT_EQ(labels.size(), 1u);
        const CCBMFontEx& label = *labels.front();
        EXPECT_EQ(label.getString(), amount.text);
        EXPECT_EQ(label.getCurrent(), amount.win);
        EXPECT_EQ(label.getFontName(), "qv/fnt/fnt12.fnt");
        EXPECT_FALSE(label.isEmpty());
        EXPECT_EQ(label.getPosition(), Vec2(478.5f, 363));
        EXPECT_EQ(label.getColor(), engine::Color3B(250, 250, 192));
        EXPECT_EQ(label.getScale(), 1.5f);
        dialog->removeFromParent();
    }
}

TEST_F(WinDialogs, TheWinBannerDropsInOverTheRainAndStaysTakingEveryTouch)
{
    CongratDialog* dialog = CongratDialog::create(2500);
    machine->addChild(dialog);
    const std::uint64_t start = headless::frameCount();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"qv/sfx/congrats.mp3", "qv/sfx/coins_get2.mp3"}));
    // The dimmer and the content are taken by index below, so both the count and the order of the
    // children matter.
    ASSERT_EQ(dialog->getChildrenCount(), 2u);
    engine::Node* dimmer = dialog->getChildren()[0];
    engine::Node* content = dialog->getChildren()[1];
    EXPECT_EQ(dimmer->getContentSize(), engine::Director::getInstance()->getWinSize());
    EXPECT_EQ(content->getPosition(), Vec2(0, 640));
    engine::Sprite* background = spriteShowing(content, "qv/gfx/img_congrat_bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->isEmpty());
    EXPECT_EQ(background->getPosition(), Vec2(476.5f, 371.5f));
    EXPECT_EQ(findAll<DialogModal>(content).size(), 1u);

    // The content falls from 640 past its resting place to -40, swings back up to 20, then comes
    // down through 10 to rest at 0 after 0.49 s.
    struct Stop {
        double at;
        float y;
    };
    for (const Stop& stop : {Stop{0.3, -40}, Stop{0.4, 20}, Stop{0.46, 10}, Stop{0.49, 0}}) {
        stepTo(start, stop.at);
        EXPECT_NEAR(content->getPositionY(), stop.y, 1e-3f) << "at " << stop.at;
    }
    EXPECT_EQ(dimmer->getOpacity(), 150);

    EXPECT_FALSE(tapReachesTheScene());
    // Long after the big win would have let go at 4.1 s, this dialog is still there and still
    // blocks the button.
    stepTo(start, 10.0);
    EXPECT_EQ(dialog->getParent(), machine);
    EXPECT_EQ(content->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(tapReachesTheScene());
    EXPECT_EQ(frame->getPosition(), framePosition) << "the rain's shake is over and undone";
}

// The pictures, fonts and sounds of all three announcements are in the stand-in set: nothing logs but the
// rain's count of the scene's children.
TEST_F(WinDialogs, EveryResourceLoadsWithoutALogLine)
{
    machine->addChild(BigWinDialogEx::create(false));
    machine->addChild(BigWinDialogEx::create(true));
    machine->addChild(CongratDialog::create(1));
    // 500 frames are 5 s, enough for both big wins to run through their 4.1 s, so a resource used
    // late would be asked for as well.
    headless::step(500);
    EXPECT_EQ(log.lines(), std::vector<std::string>(3, "pcs count:1"));
    // Two sounds for each of the three dialogs.
    EXPECT_EQ(effectsPlayed().size(), 6u);
}

}  // namespace
