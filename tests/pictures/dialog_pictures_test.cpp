// Golden pictures of the dialogs over a machine layer, each once its opening has settled, and of the status
// bar in its lobby and machine layouts.
#include "picture_stage.h"

#include "BigWinDialogEx.h"
#include "BoosterChoseLayerEx.h"
#include "ConnErrorDialogEx.h"
#include "DataCenter.h"
#include "LevelupDialogEx.h"
#include "OptionDialogEx.h"
#include "PaytableLayerEx.h"
#include "StoreDialogEx.h"
#include "Title.h"
#include "Util.h"
#include "game/support/ui_stage.h"
#include "slots/slots3/SlotView.h"

#include "engine/settings_store.h"
#include "engine/sprite.h"

#include <cstdlib>
#include <map>
#include <string>

namespace {

// The modal dialogs drop in within 0.49 s and their dimmer darkens in 0.3 s.
constexpr double kDroppedIn = 0.75;
constexpr long kSeed = 11;

// Level 1 ends at 80 experience: 30 shows the bar at 37.5 %.
const std::map<std::string, std::string> kPlayer{{"chips", "1234567"}, {"gems", "89"}, {"exp", "30"}};

class DialogPictures : public picture_test::OnScreen<testsupport::UiStage> {
protected:
    void TearDown() override
    {
        DataCenter::sharedCenter()->boostMultiplier = 1;
        OnScreen::TearDown();
    }

    // A new process whose player has the balances above, on a screen of width x height pixels drawn offscreen
    // and with the draws of the game seeded.
    bool startOn(int width, int height)
    {
        startStage(kPlayer);
        if (!openScreen(width, height)) {
            return false;
        }
        stageOn(static_cast<float>(width), static_cast<float>(height));
        srand48(kSeed);
        return true;
    }

    // The 960 x 640 stage with machine 3's layer at rest on it, as a machine scene shows it under its dialogs.
    bool startOverMachine()
    {
        if (!startOn(960, 640)) {
            return false;
        }
        layout->addChild(vornhalt::slots3::SlotMachine::create());
        return true;
    }
};

TEST_F(DialogPictures, TheStoreOnEachOfItsPages)
{
    const struct {
        int page;
        const char* golden;
    } cases[] = {
        {1, "store-chips"},
        {2, "store-gems"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ASSERT_TRUE(startOverMachine());
        layout->addChild(StoreDialogEx::create(c.page));
        EXPECT_TRUE(matchesGolden(c.golden, frameAfter(kDroppedIn)));
    }
}

TEST_F(DialogPictures, TheOptionsWithThePlayersIdAndTheMusicSwitchedOff)
{
    ASSERT_TRUE(startOverMachine());
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setStringForKey("uuid", "5f2c-0042");
    settings->setBoolForKey("music_on", false);
    layout->addChild(OptionDialogEx::create());
    EXPECT_TRUE(matchesGolden("options", frameAfter(kDroppedIn)));
}

TEST_F(DialogPictures, TheBoosterPanelUnfoldedWithThreeTimesActive)
{
    ASSERT_TRUE(startOverMachine());
    DataCenter::sharedCenter()->boostMultiplier = 3;
    // As the machine scene opens it: pivoting near its bottom left.
    BoosterChoseLayerEx* panel = BoosterChoseLayerEx::create(3);
    panel->setAnchorPoint({0.1f, 0.1f});
    panel->show();
    layout->addChild(panel);
    EXPECT_TRUE(matchesGolden("booster-panel", frameAfter(0.5)));
}

TEST_F(DialogPictures, ThePaytableOnTheFirstPageOfMachineThree)
{
    ASSERT_TRUE(startOverMachine());
    layout->addChild(PaytableLayerEx::create(3));
    EXPECT_TRUE(matchesGolden("paytable-machine3", frameAfter(kDroppedIn)));
}

TEST_F(DialogPictures, TheLevelUpBannerWithItsCoinBurstInFlight)
{
    ASSERT_TRUE(startOverMachine());
    layout->addChild(LevelupDialogEx::create());
    // The banner has grown in after 0.5 s; the burst that follows is mid-flight half a second later.
    EXPECT_TRUE(matchesGolden("levelup", frameAfter(1.0)));
}

TEST_F(DialogPictures, TheBigWinBannerBobbingInTheMoneyRain)
{
    ASSERT_TRUE(startOverMachine());
    layout->addChild(BigWinDialogEx::create(false));
    // The banner has dropped in after 0.6 s; the rain and the shake of the scene are running.
    EXPECT_TRUE(matchesGolden("bigwin", frameAfter(1.0)));
}

TEST_F(DialogPictures, TheConnectionErrorOverTheLoadingPicture)
{
    ASSERT_TRUE(startOn(960, 640));
    // As a machine's loading scene shows it when its first pack could not be installed.
    engine::Sprite* loading = Util::create("qv/gfx/img_loading_bg.png", false);
    loading->setPosition(474.5f, 380.5f);
    layout->addChild(loading);
    layout->addChild(ConnErrorDialogEx::create(0));
    EXPECT_TRUE(matchesGolden("conn-error", frameAfter(kDroppedIn)));
}

TEST_F(DialogPictures, TheStatusBarInBothLayoutsOnTheLayoutAndOnWiderAndTallerScreens)
{
    const struct {
        bool inLobby;
        int width;
        int height;
        const char* golden;
    } cases[] = {
        {true, 960, 640, "title-lobby"},
        {false, 960, 640, "title-machine"},
        {true, 1280, 720, "title-lobby-1280x720"},
        {false, 1024, 768, "title-machine-1024x768"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ASSERT_TRUE(startOn(c.width, c.height));
        // As the lobby and the machine scenes add it: hugging the top of the screen.
        Title* bar = Title::create(c.inLobby);
        bar->setPositionY(Util::offsetY());
        layout->addChild(bar);
        EXPECT_TRUE(matchesGolden(c.golden, frameAfter(0.1)));
    }
}

}  // namespace
