/*
 * Taps the options dialog at fixed layout points and checks the results in the settings store, the
 * audio engine, the messages to the host and the drawn pictures. Tests put the dialog on the
 * stage's layout with openOptions, which also waits out the drop-in, and then tap and step frames.
 * A check on drawn pictures needs a step after the tap, while store, volume and host checks can
 * follow the tap directly. Where a value has to outlive the session, restartStage stands between
 * the write and the read.
 */
#include "OptionDialogEx.h"
#include "Util.h"
#include "game/support/ui_stage.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const Vec2 kFeedback(621.5f, 189.0f);
const Vec2 kRate(621.5f, 240.0f);
const Vec2 kClose(781.5f, 550.5f);
// Steps run after the dialog is added, so that its switches and buttons are at their resting
// places before a test looks for them or taps them.
constexpr int kDropInFrames = 30;
constexpr const char* kOn = "qv/gfx/toggle_on.png";
constexpr const char* kOff = "qv/gfx/toggle_off.png";

engine::SettingsStore* store()
{
    return engine::SettingsStore::getInstance();
}

engine::AudioEngine* audio()
{
    return engine::AudioEngine::getInstance();
}

class OptionsTest : public testsupport::UiStage {
protected:
    // The dialog goes on last and is therefore the layout's last child, which the player id test
    // relies on when it takes getChildren().back().
    void openOptions()
    {
        layout->addChild(OptionDialogEx::create());
        headless::step(kDropInFrames);
    }
};

// Which volume a switch drives, if any.
enum class Drives { EffectsVolume, MusicVolume, Nothing };

struct SwitchCase {
    const char* key;
    Vec2 at;
    Drives drives;
};

// Anything but EffectsVolume reads the music volume, Nothing included, so callers test for Nothing
// first.
float volumeOf(Drives drives)
{
    return drives == Drives::EffectsVolume ? audio()->getEffectsVolume() : audio()->getBackgroundMusicVolume();
}

TEST_F(OptionsTest, EachSwitchIsStoredAtOnceAndReadBackAfterARestart)
{
    const SwitchCase cases[] = {
        {"sound_on", {620.5f, 302.0f}, Drives::EffectsVolume},
        {"music_on", {620.5f, 361.0f}, Drives::MusicVolume},
        {"notify_on", {620.5f, 418.0f}, Drives::Nothing},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Every case needs a store without the keys of the case before. The sound_on case ends
        // with that key stored as true, which would fail the check on untouched switches at the
        // end of the music_on case.
        startStage({});
        openOptions();
        EXPECT_TRUE(drawnAt(kOn, c.at)) << "an absent key reads as on";

        tapLayout(c.at);
        // The default passed is the opposite of the expected value, so a key that was not written
        // would fail here. The read comes before the next step: the tap itself has to store the
        // switch.
        EXPECT_FALSE(store()->getBoolForKey(c.key, true));
        headless::step();
        EXPECT_TRUE(drawnAt(kOff, c.at));
        if (c.drives != Drives::Nothing) {
            EXPECT_EQ(volumeOf(c.drives), 0.0f);
        }

        // From here the off state can only be known from the store. The dialog is opened again
        // because its opening is what applies the stored switch to the volume.
        restartStage();
        EXPECT_FALSE(store()->getBoolForKey(c.key, true));
        openOptions();
        EXPECT_TRUE(drawnAt(kOff, c.at));
        if (c.drives != Drives::Nothing) {
            EXPECT_EQ(volumeOf(c.drives), 0.0f) << "opening applies the stored switch";
        }

        // This tap turns the switch back on, so the default flips to false to tell a stored true
        // from an absent key.
        tapLayout(c.at);
        EXPECT_TRUE(store()->getBoolForKey(c.key, false));
        if (c.drives != Drives::Nothing) {
            EXPECT_EQ(volumeOf(c.drives), 1.0f);
        }
        restartStage();
        EXPECT_TRUE(store()->getBoolForKey(c.key, false));

        // The other two switches were never touched.
        for (const SwitchCase& other : cases) {
            // Comparing the pointers is enough, because both entries come from the same array and
            // its keys are different strings.
            if (other.key != c.key) {
                // If opening the dialog wrote the on state for switches nobody tapped, this read
                // would give true.
                EXPECT_FALSE(store()->getBoolForKey(other.key, false)) << other.key << " stays absent";
            }
        }
    }
}

TEST_F(OptionsTest, TheSoundSwitchsOwnClickIsHeardAtTheVolumeBeforeTheTap)
{
    const Vec2 sound(620.5f, 302.0f);
    openOptions();
    // Walks the whole record and keeps the volume of the latest effect. The starting -1 matches
    // neither expected volume, so a tap without any click fails too.
    const auto lastEffectVolume = [] {
        float volume = -1.0f;
        for (const engine::AudioCall& call : audio()->getRecorder()->getCalls()) {
            if (call.kind == engine::AudioCall::Kind::PlayEffect) {
                volume = call.effectsVolume;
            }
        }
        return volume;
    };
    // Turning the sound off still clicks at 1.0, so the click has to be played before the volume
    // drops to 0. With the order reversed, this would record 0.
    tapLayout(sound);
    EXPECT_EQ(lastEffectVolume(), 1.0f);
    // Turning it on again plays the click at 0, and only then does the volume return to 1.
    tapLayout(sound);
    EXPECT_EQ(lastEffectVolume(), 0.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"button", "button"}));
}

TEST_F(OptionsTest, TurningTheMusicOffSilencesItWithoutStoppingIt)
{
    // Music has to be playing first, otherwise there would be nothing to silence or stop.
    Util::playBackMusic("qv/sfx/bg2", true);
    openOptions();
    tapLayout({620.5f, 361.0f});
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    // Only the volume may change. A StopMusic call would also give silence, but turning the switch
    // on again would then have no running music to bring back.
    for (const engine::AudioCall& call : audio()->getRecorder()->getCalls()) {
        EXPECT_NE(call.kind, engine::AudioCall::Kind::StopMusic);
    }
}

TEST_F(OptionsTest, FeedbackAndRateTalkToTheHostEveryTimeAndRateIsRemembered)
{
    openOptions();
    tapLayout(kFeedback);
    tapLayout(kFeedback);
    // An assertion that ends the test, since the next line indexes the list.
    ASSERT_EQ(host.named("feedback").size(), 2u);
    EXPECT_FALSE(host.named("feedback")[0].hasParams);
    EXPECT_FALSE(store()->getBoolForKey("rate_bool", false));

    tapLayout(kRate);
    tapLayout(kRate);
    ASSERT_EQ(host.named("goAppStore").size(), 2u);
    EXPECT_FALSE(host.named("goAppStore")[0].hasParams);
    // Two feedback and two rate messages make four, so nothing else was sent to the host.
    EXPECT_EQ(host.messages().size(), 4u);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(4, "button"));
    headless::step();
    EXPECT_TRUE(drawn("qv/gfx/img_option_title.png")) << "the dialog stays open";

    restartStage();
    EXPECT_TRUE(store()->getBoolForKey("rate_bool", false));
}

TEST_F(OptionsTest, ThePlayerIdIsShownUnderTheDialog)
{
    openOptions();
    // Without a stored uuid the label is still there and shows the bare prefix.
    EXPECT_EQ(textsIn("Arial"), std::vector<std::string>{"UID:"});

    store()->setStringForKey("uuid", "7f3a-19");
    // The id is flushed before the restart so that the reopened dialog can read it from the store.
    store()->flush();
    restartStage();
    openOptions();
    EXPECT_EQ(textsIn("Arial"), std::vector<std::string>{"UID:7f3a-19"});

    // On the dialog's picture, centred near its bottom edge, in white Arial 20.
    const engine::Sprite* picture = nullptr;
    const engine::Label* playerId = nullptr;
    // Goes from the dialog, the layout's last child, to its second child and searches there for
    // the background picture. The id label has to be that picture's first child.
    for (engine::Node* node : layout->getChildren().back()->getChildren().at(1)->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite != nullptr && sprite->getFrameName() == "qv/gfx/img_dialog_bg.png") {
            picture = sprite;
            playerId = dynamic_cast<engine::Label*>(sprite->getChildren().at(0));
        }
    }
    // Both pointers stay null if the picture is not found, so they are checked before use.
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(playerId, nullptr);
    EXPECT_EQ(playerId->getString(), "UID:7f3a-19");
    // The label is a child of the picture, so its position counts from the picture's own corner
    // and half the picture's width centres it.
    EXPECT_EQ(playerId->getPosition(), Vec2(picture->getContentSize().width / 2.0f, 40.0f));
    EXPECT_EQ(playerId->getSystemFontSize(), 20.0f);
    EXPECT_EQ(playerId->getAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(playerId->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(playerId->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(OptionsTest, TheCloseButtonTakesTheDialogAwayAndTheSceneBelowIsBlockedUntilThen)
{
    // The button is added before the dialog and so lies below it. The same point is tapped while
    // the dialog is open and after it closed, which shows that the first tap was blocked and did
    // not just miss.
    int sceneTaps = 0;
    engine::MenuItem* button = engine::MenuItem::create([&sceneTaps](engine::Ref*) { ++sceneTaps; });
    button->setContentSize(engine::Size(80, 80));
    button->setPosition(60, 60);
    layout->addChild(engine::Menu::create(button));

    openOptions();
    tapLayout({60, 60});
    EXPECT_EQ(sceneTaps, 0);
    tapLayout(kClose);
    headless::step(6);
    EXPECT_FALSE(drawn("qv/gfx/img_option_title.png"));
    tapLayout({60, 60});
    EXPECT_EQ(sceneTaps, 1);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(OptionsTest, TheDialogLoadsEveryPictureItShows)
{
    openOptions();
    EXPECT_TRUE(drawn("qv/gfx/img_dialog_bg.png"));
    EXPECT_TRUE(drawn("qv/gfx/img_option_context.png"));
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
