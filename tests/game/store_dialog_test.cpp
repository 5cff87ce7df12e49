/*
 * Drives the store dialog and the special-offer dialog with taps at fixed layout points, and
 * checks what is sent to the host, what is drawn and which sounds play. Mostly a dialog is added
 * to the layout, frames are stepped until it has dropped into place, and then the taps follow.
 * Purchases are read back from the captured "buy" messages, sounds from the recorded effects; both
 * lists grow over a test until something clears them. The tap points are bare coordinates, so a
 * button or row that moves in a dialog needs its constant here moved too.
 */
#include "JRDialog.h"
#include "StoreDialogEx.h"
#include "bridge/NDKHelper.h"
#include "game/support/ui_stage.h"

#include "engine/file_utils.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const Vec2 kBuyNow(469.5f, 122.0f);
const Vec2 kChipsTab(332.0f, 443.0f);
const Vec2 kGemsTab(626.0f, 443.0f);
const Vec2 kClose(781.5f, 550.5f);
const Vec2 kOfferBuyNow(470.5f, 92.0f);
const Vec2 kOfferClose(928.5f, 613.5f);
// Outside the dialog's picture, over a button of the scene below.
const Vec2 kSceneButton(60.0f, 60.0f);
// The points above hold for a dialog at rest, so this many frames are stepped before the first tap
// or position check.
constexpr int kDropInFrames = 30;

Vec2 chipsRow(int row)
{
    // Row 0 is the one at y 196 and each further row adds 40, so row 5, the default, is at 396.
    return {466.0f, 196.0f + 40.0f * static_cast<float>(row)};
}

Vec2 gemsRow(int row)
{
    // The gem rows have the same heights as the chip rows, so the two pages overlap and only the
    // shown one may take a touch.
    return {469.0f, 196.0f + 40.0f * static_cast<float>(row)};
}

std::string item(const std::string& name)
{
    return "com.vornhalt.grevoslots2." + name;
}

std::string envelope(const std::string& name, const std::string& paramsJson)
{
    // paramsJson goes in as it stands, so it must already be valid JSON; name is not escaped
    // either.
    return "{\"calling_method_name\": \"" + name + "\", \"calling_method_params\": " + paramsJson + "}";
}

class StoreTest : public testsupport::UiStage {
protected:
    // Opens the store and lets it drop into place.
    void openStore(int page)
    {
        layout->addChild(StoreDialogEx::create(page));
        headless::step(kDropInFrames);
    }

    // Reading does not empty the capture: a second call in the same test returns the earlier
    // purchases again, followed by the new ones.
    std::vector<std::string> skusBought() const
    {
        std::vector<std::string> skus;
        for (const testsupport::HostMessage& message : host.named("buy")) {
            skus.push_back(message.params["sku"].asString());
        }
        return skus;
    }

    // A button of the scene below the dialog, counting its taps.
    void addSceneButton()
    {
        engine::MenuItem* button = engine::MenuItem::create([this](engine::Ref*) { ++sceneTaps; });
        button->setContentSize(engine::Size(80, 80));
        button->setPosition(kSceneButton);
        layout->addChild(engine::Menu::create(button));
    }

    int sceneTaps = 0;
};

struct BuyCase {
    const char* what;
    int page;
    std::vector<Vec2> taps;
    std::string sku;
};

TEST_F(StoreTest, TheBuyNowButtonSendsTheSelectedPackOfTheShownPage)
{
    // Item numbers are the row plus one: row 5 gives cp006 and row 2 gives cp003. Any page but 1
    // is expected to show the gems.
    std::vector<BuyCase> cases = {
        {"chips page by default row 5", 1, {kBuyNow}, item("cp006")},
        {"gems page by default row 5", 2, {kBuyNow}, item("bt006")},
        {"page 0 shows the gems", 0, {kBuyNow}, item("bt006")},
        {"page 3 shows the gems", 3, {kBuyNow}, item("bt006")},
        {"row 2 selected, then the gems page", 1, {chipsRow(2), kGemsTab, kBuyNow}, item("bt006")},
        {"row 2 selected, gems page and back", 1, {chipsRow(2), kGemsTab, kChipsTab, kBuyNow}, item("cp003")},
        {"each page keeps its row", 2, {gemsRow(1), kChipsTab, chipsRow(4), kGemsTab, kBuyNow}, item("bt002")},
    };
    for (int row = 0; row < 6; ++row) {
        // Two zeros are put before this number below, which gives the three-digit item name only
        // while it stays a single digit, as it does for rows 0 to 5.
        const std::string number = std::to_string(row + 1);
        cases.push_back({"chips row", 1, {chipsRow(row), kBuyNow}, item("cp00" + number)});
        cases.push_back({"gems row", 2, {gemsRow(row), kBuyNow}, item("bt00" + number)});
    }
    for (const BuyCase& c : cases) {
        // A new stage for each case, because the checks below compare whole lists and would
        // otherwise see the purchases and sounds of earlier cases.
        startStage({});
        openStore(c.page);
        for (const Vec2& tap : c.taps) {
            tapLayout(tap);
        }
        EXPECT_EQ(skusBought(), std::vector<std::string>{c.sku}) << c.what << " " << c.sku;
        // Tabs, rows and the buy button each play one "button" sound, so a case with five taps
        // expects five of them.
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>(c.taps.size(), "button")) << c.what;
    }
}

TEST_F(StoreTest, BuyingAgainSendsAgainAndTheStoreStaysOpen)
{
    openStore(1);
    for (int i = 0; i < 3; ++i) {
        tapLayout(kBuyNow);
    }
    EXPECT_EQ(skusBought(), std::vector<std::string>(3, item("cp006")));
    headless::step();
    EXPECT_TRUE(drawn("qv/gfx/img_store_title.png"));
}

TEST_F(StoreTest, TheHighlightStandsOnTheSelectedRowOfTheShownPage)
{
    openStore(1);
    headless::step();
    // Comparing the whole list also proves that the highlight is drawn just once. It stands 3
    // below the tap point of its row: 396 gives 393 here, and row 0 at 196 gives 193 further down.
    EXPECT_EQ(drawnAt("qv/gfx/img_coins_selection.png"), std::vector<Vec2>{Vec2(453, 393)});
    EXPECT_TRUE(drawn("qv/gfx/img_coins_bg.png"));
    EXPECT_FALSE(drawn("qv/gfx/img_gems_bg.png"));
    EXPECT_FALSE(drawn("qv/gfx/img_gems_selection.png"));

    tapLayout(chipsRow(0));
    headless::step();
    EXPECT_EQ(drawnAt("qv/gfx/img_coins_selection.png"), std::vector<Vec2>{Vec2(453, 193)});

    tapLayout(kGemsTab);
    tapLayout(gemsRow(3));
    headless::step();
    EXPECT_FALSE(drawn("qv/gfx/img_coins_bg.png"));
    EXPECT_EQ(drawnAt("qv/gfx/img_gems_bg.png"), std::vector<Vec2>{Vec2(479, 313)});
    // Gem row 3 is tapped at 196 + 3 * 40 = 316; this highlight stands 2 below that.
    EXPECT_EQ(drawnAt("qv/gfx/img_gems_selection.png"), std::vector<Vec2>{Vec2(466, 314)});
}

TEST_F(StoreTest, ATouchOnTheHiddenPageChangesNothing)
{
    openStore(1);
    // The right end of a gem row lies a little beyond the chip row's.
    tapLayout({758.0f, gemsRow(2).y});
    EXPECT_TRUE(effectsPlayed().empty());
    tapLayout(kBuyNow);
    tapLayout(kGemsTab);
    tapLayout(kBuyNow);
    // Both pages are still on row 5. Had the hidden gem row 2 taken the touch, the second item
    // would be bt003.
    EXPECT_EQ(skusBought(), (std::vector<std::string>{item("cp006"), item("bt006")}));

    // And the other way: the left end of a chip row lies a little beyond the gem row's.
    clearAudio();
    // The gems page is showing now, so chip row 0 is the hidden one; had it taken this touch, the
    // last purchase below would be cp001.
    tapLayout({177.0f, chipsRow(0).y});
    EXPECT_TRUE(effectsPlayed().empty());
    tapLayout(kBuyNow);
    tapLayout(kChipsTab);
    tapLayout(kBuyNow);
    EXPECT_EQ(skusBought(), (std::vector<std::string>{item("cp006"), item("bt006"), item("bt006"), item("cp006")}));
}

TEST_F(StoreTest, TouchesOutsideItsMenusDoNotReachTheSceneBelowUntilItCloses)
{
    addSceneButton();
    tapLayout(kSceneButton);
    // Proves that the button can be hit at all; without this, an unchanged count under the store
    // would say nothing.
    ASSERT_EQ(sceneTaps, 1);

    openStore(1);
    tapLayout(kSceneButton);
    tapLayout({480.0f, 600.0f});
    EXPECT_EQ(sceneTaps, 1);
    EXPECT_TRUE(host.named("buy").empty());

    tapLayout(kClose);
    // One sound in all: the scene's button is silent, and the touches the store kept from it
    // played nothing.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    headless::step(6);
    EXPECT_FALSE(drawn("qv/gfx/img_store_title.png"));
    tapLayout(kSceneButton);
    EXPECT_EQ(sceneTaps, 2);
}

TEST_F(StoreTest, TheSpecialOfferSendsItsItemAndTheHostsAnswerIsCreditedOnce)
{
    // The balances start from known, uneven amounts, so the credit can be told from them: 5000 +
    // 400000 chips and 7 + 1000 gems.
    DataCenter* data = startStage({{"chips", "5000"}, {"gems", "7"}});
    ASSERT_TRUE(JRDialog::isOfferAvailable(1));
    JRDialog* offer = JRDialog::create(1);
    ASSERT_NE(offer, nullptr);
    layout->addChild(offer);
    headless::step(kDropInFrames);
    EXPECT_EQ(drawnAt("qv/gfx/jr_bg_1.png"), std::vector<Vec2>{Vec2(479.5f, 321.0f)});

    tapLayout(kOfferBuyNow);
    ASSERT_EQ(skusBought(), std::vector<std::string>{item("jr001")});
    EXPECT_TRUE(effectsPlayed().empty()) << "the offer's buy button plays no sound";

    NDKHelper::receiveFromHost(envelope("purchase", "{\"sku\": \"" + item("jr001") + "\"}"));
    headless::step();
    EXPECT_EQ(data->getChips(), 405000);
    EXPECT_EQ(data->getGems(), 1007);
    // Further frames give a second credit the chance to show; the balances must stay as they are.
    headless::step(10);
    EXPECT_EQ(data->getChips(), 405000);
    EXPECT_EQ(data->getGems(), 1007);

    tapLayout(kOfferClose);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    headless::step(6);
    EXPECT_FALSE(drawn("qv/gfx/jr_bg_1.png"));
}

TEST_F(StoreTest, TheOffersBuyNowButtonPulsesWithoutEnd)
{
    // At 100 frames a second a frame number is a time in hundredths of a second, so frame 50 is
    // 0.5 s.
    headless::setFrameDt(1.0f / 100.0f);
    JRDialog* offer = JRDialog::create(1);
    ASSERT_NE(offer, nullptr);
    layout->addChild(offer);
    engine::Node* buyNow = nullptr;
    // Looks through the offer's second child for menus. The loop does not stop at the first, so
    // the last menu's first item is taken, and the position check below confirms that it is the
    // buy button.
    for (engine::Node* node : offer->getChildren().at(1)->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
            buyNow = menu->getChildren().front();
        }
    }
    ASSERT_NE(buyNow, nullptr);
    EXPECT_EQ(buyNow->getPosition(), kOfferBuyNow);

    struct Moment {
        int frame;
        float scaleX;
        float scaleY;
    };
    // One pulse is 1.2 s: 0.5 s taller, 0.5 s wider, 0.2 s at rest; then it starts again.
    const Moment moments[] = {{50, 1.0f, 1.05f}, {100, 1.05f, 1.0f}, {115, 1.05f, 1.0f},
                              {170, 1.0f, 1.05f}, {220, 1.05f, 1.0f}, {1250, 1.0f, 1.05f}};
    int frame = 0;
    for (const Moment& moment : moments) {
        // The frames in the table count from the start and must rise, since only the difference is
        // stepped: 50, then 50, then 15.
        headless::step(moment.frame - frame);
        frame = moment.frame;
        EXPECT_NEAR(buyNow->getScaleX(), moment.scaleX, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(buyNow->getScaleY(), moment.scaleY, 1e-3f) << "frame " << frame;
    }
}

TEST_F(StoreTest, AnOfferThatCannotBeCreditedIsNeverShown)
{
    // Offer 10 would be sold as ".jr0010": it contains the credited name but is not the credited item.
    for (const int number : {2, 3, 0, -1, 10, 11}) {
        // Emptied for each number, so that the line found below was logged in this round.
        log.clear();
        EXPECT_FALSE(JRDialog::isOfferAvailable(number)) << number;
        EXPECT_EQ(JRDialog::create(number), nullptr) << number;
        EXPECT_TRUE(log.contains(">> special offer " + std::to_string(number) + " not shown: nothing is credited for " +
                                 JRDialog::itemIdOf(number)))
            << number;
    }
    // The item id is worked out even for an offer that is not available.
    EXPECT_EQ(JRDialog::itemIdOf(2), item("jr002"));
    headless::step();
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(StoreTest, AnOfferWithoutItsPictureIsNeverShown)
{
    // Offer 1 is available with the normal resources, so the empty folder is the only reason for
    // refusing it here. It has to live until the last call that looks for pictures.
    testsupport::TempFolder noArt;
    engine::FileUtils::getInstance()->setResourceRoot(noArt.path());
    EXPECT_FALSE(JRDialog::isOfferAvailable(1));
    EXPECT_EQ(JRDialog::create(1), nullptr);
    EXPECT_TRUE(log.contains(">> special offer 1 not shown: no picture qv/gfx/jr_bg_1.png"));
}

TEST_F(StoreTest, TheStoreAndTheOfferLoadEveryPictureTheyShow)
{
    layout->addChild(StoreDialogEx::create(1));
    layout->addChild(JRDialog::create(1));
    headless::step(kDropInFrames);
    tapLayout(kGemsTab);
    headless::step();
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
