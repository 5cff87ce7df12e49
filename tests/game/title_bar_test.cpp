/*
 * Tests the bar at the top of the lobby and machine scenes through what a player or the host would
 * notice: pictures and texts drawn, sounds played, scenes changed and messages sent. A test starts
 * the player data from saved strings, puts a bar on the stage's layout, changes the data or sends
 * a host message, and steps frames before it looks. Making a bar also registers it as the player
 * data's purchase observer, so the order in which bars are made and dropped matters.
 */
#include "DataCenter.h"
#include "Title.h"
#include "Util.h"
#include "bridge/NDKHelper.h"
#include "game/support/ui_stage.h"
#include "utils/comp/CCBMFontEx.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

constexpr const char* kBalanceFont = "qv/fnt/fnt12.fnt";
constexpr const char* kLevelFont = "qv/fnt/fnt11.fnt";
constexpr const char* kBadge = "qv/gfx/img_level_tips.png";
constexpr const char* kBarImage = "qv/gfx/img_progress_bar.png";
// The 0.3 s movement of the experience bar, in frames of 1/60 s.
constexpr int kBarFrames = 18;

// The parameters go in as raw JSON, so a caller that wants a string must bring its quotes, as in
// R"("true")".
std::string envelope(const std::string& name, const std::string& paramsJson)
{
    return "{\"calling_method_name\": \"" + name + "\", \"calling_method_params\": " + paramsJson + "}";
}

// Keeps the order of sending, so that a comparison also checks that the save comes before the
// flush.
std::vector<std::string> messageNames(const std::vector<testsupport::HostMessage>& messages)
{
    std::vector<std::string> names;
    for (const testsupport::HostMessage& message : messages) {
        names.push_back(message.name.asString());
    }
    return names;
}

class TitleTest : public testsupport::UiStage {
protected:
    // As the lobby and the machine scenes add it: at the layout's left edge, hugging the top of the screen.
    static Title* makeBar(bool inLobby)
    {
        Title* bar = Title::create(inLobby);
        bar->setPositionY(Util::offsetY());
        return bar;
    }

    // A bar on the stage's layout, drawn once.
    Title* addBar(bool inLobby)
    {
        Title* bar = makeBar(inLobby);
        layout->addChild(bar);
        // Until a frame has been stepped the renderer has nothing of the new bar to report.
        headless::step();
        return bar;
    }

    // A bar element's place as the layout sees it: the bar stands offsetY above the layout's origin.
    static Vec2 onBar(const Vec2& at) { return {at.x, at.y + Util::offsetY()}; }

    // The left and right ends of the drawn part of the experience bar, in bar coordinates; 0 wide when
    // nothing is drawn.
    static std::pair<float, float> barDrawn()
    {
        for (const engine::RecordedQuad& quad : headless::renderer().quads()) {
            if (quad.textureKey.ends_with(kBarImage)) {
                return {quad.corners[0].x - Util::offsetX(), quad.corners[1].x - Util::offsetX()};
            }
        }
        return {0.0f, 0.0f};
    }

    // The additive glows over the level badge drawn in the last frame, with their width.
    static std::vector<float> glowWidths()
    {
        std::vector<float> widths;
        for (const engine::RecordedQuad& quad : headless::renderer().quads()) {
            // The badge and its glow share one image, so the blend mode is what tells them apart.
            if (quad.textureKey.ends_with(kBadge) && quad.blend == engine::BlendFunc::ADDITIVE) {
                widths.push_back(quad.corners[1].x - quad.corners[0].x);
            }
        }
        return widths;
    }
};

struct Element {
    const char* image;
    Vec2 at;
};

TEST_F(TitleTest, TheLobbyLayoutShowsChipsGemsAndLevelAndHidesTheMachineElements)
{
    startStage({{"chips", "1234567"}, {"gems", "89"}, {"exp", "600"}});
    stageOn(1024, 768);
    // The layout and the bar inside it are each raised by this offset, so an element is drawn 80
    // points above its bar coordinates. drawnAt takes off the layout's 40 and onBar allows for the
    // bar's 40. With a zero offset a mistake in either would not show.
    ASSERT_EQ(Util::offsetY(), 40.0f);
    Title* bar = addBar(true);
    const Element shown[] = {
        {"qv/gfx/img_bar_lobby.png", {480.0f, 593.5f}},
        {"qv/gfx/btn_add.png", {283.5f, 592.5f}},
        {"qv/gfx/btn_add.png", {734.5f, 592.5f}},
        {"qv/gfx/btn_option.png", {884.0f, 593.5f}},
    };
    for (const Element& e : shown) {
        EXPECT_TRUE(drawnAt(e.image, onBar(e.at))) << e.image << " at " << e.at.x;
    }
    for (const char* hidden : {"qv/gfx/img_bar_game.png", "qv/gfx/btn_home.png", kBarImage, kBadge}) {
        EXPECT_FALSE(drawn(hidden)) << hidden;
    }
    EXPECT_EQ(drawnAt("qv/gfx/btn_add.png").size(), 2u);
    // The texts come in drawing order, gems before chips.
    EXPECT_EQ(textsIn(kBalanceFont), (std::vector<std::string>{"89", "1,234,567"}));
    // The percentage uses the same font, so a single entry also shows that it is not drawn.
    EXPECT_EQ(textsIn(kLevelFont), std::vector<std::string>{"3"});
    EXPECT_EQ(bar->chipsLabel->getPosition(), Vec2(152.5f, 592.0f));
    EXPECT_EQ(bar->gemsLabel->getPosition(), Vec2(627.5f, 594.0f));
    EXPECT_EQ(bar->levelLabel->getPosition(), Vec2(390.0f, 593.0f));
    EXPECT_FALSE(bar->expPercentLabel->isVisible());
    // The streamed message is evaluated just on failure, so front() is not called on an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(TitleTest, TheMachineLayoutShowsChipsLevelExperienceAndHomeAndHidesTheGems)
{
    // Level 3 starts at 500 experience, so 650 is 150 points into it, and the expected 30.0% means
    // that the level is 500 points long.
    startStage({{"chips", "1234567"}, {"gems", "89"}, {"exp", "650"}});
    stageOn(1024, 768);
    Title* bar = addBar(false);
    const Element shown[] = {
        {"qv/gfx/img_bar_game.png", {480.0f, 593.5f}},
        {"qv/gfx/btn_add.png", {394.5f, 592.5f}},
        {"qv/gfx/btn_option.png", {884.0f, 593.5f}},
        {"qv/gfx/btn_home.png", {81.0f, 593.5f}},
        {kBadge, {664.5f, 604.5f}},
    };
    for (const Element& e : shown) {
        EXPECT_TRUE(drawnAt(e.image, onBar(e.at))) << e.image << " at " << e.at.x;
    }
    EXPECT_FALSE(drawn("qv/gfx/img_bar_lobby.png"));
    // The chips' button remains and the one for the gems is gone.
    EXPECT_EQ(drawnAt("qv/gfx/btn_add.png").size(), 1u);
    EXPECT_EQ(textsIn(kBalanceFont), std::vector<std::string>{"1,234,567"});
    EXPECT_EQ(textsIn(kLevelFont), (std::vector<std::string>{"3", "30.0%"}));
    EXPECT_EQ(bar->chipsLabel->getPosition(), Vec2(259.0f, 592.0f));
    EXPECT_EQ(bar->levelLabel->getPosition(), Vec2(596.0f, 593.0f));
    EXPECT_EQ(bar->expPercentLabel->getPosition(), Vec2(743.5f, 592.5f));
    EXPECT_EQ(bar->expPercentLabel->getScale(), 0.6f);
    EXPECT_EQ(bar->levelTips->getPosition(), Vec2(664.5f, 604.5f));
    // Hidden but still there: the label goes on following the balance, as the counting test below
    // relies on.
    EXPECT_FALSE(bar->gemsLabel->isVisible());
    EXPECT_EQ(barDrawn().first, 661.0f) << "the bar starts at its left end";
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(TitleTest, EveryPictureFontAndSoundOfTheBarLoads)
{
    for (const bool inLobby : {true, false}) {
        Title* bar = addBar(inLobby);
        bar->breathTips();
        bar->purchaseSucc();
        bar->updateExp();
        // Longer than the 18 frames of the bar's movement, so the final text is drawn too and a
        // glyph missing from its font would reach the log.
        headless::step(20);
    }
    // One sound for each of the two bars, which also shows that the glow and the experience update
    // are silent.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"buy", "buy"}));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The ends are in bar coordinates, and equal ends stand for a bar that is not drawn.
struct FillCase {
    const char* xp;
    const char* text;
    float left;
    float right;
};

// The fill spreads both ways from the point at 15% until it meets the left end, and from there
// grows to the right alone. With 12 of 80 points it is 15% wide and reaches from 7.5% to 22.5% of
// the 170 points, that is from 673.75 to 699.25. At 37.5% the left half would pass the end, so the
// fill starts at 661.
TEST_F(TitleTest, TheExperienceBarGrowsAroundFifteenPercentThenFromItsLeftEnd)
{
    // Level 1 ends at 80 experience; the last level ends at 9999999999.
    const FillCase cases[] = {
        {"0", "0.0%", 0.0f, 0.0f},
        {"12", "15.0%", 661.0f + 0.075f * 170.0f, 661.0f + 0.225f * 170.0f},
        {"30", "37.5%", 661.0f, 661.0f + 0.375f * 170.0f},
        {"40", "50.0%", 661.0f, 661.0f + 0.5f * 170.0f},
        {"9999999999", "100.0%", 661.0f, 831.0f},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.xp);
        startStage({{"chips", "1000"}, {"exp", c.xp}});
        addBar(false);
        const auto [left, right] = barDrawn();
        EXPECT_NEAR(right - left, c.right - c.left, 1e-3f);
        // An empty bar has no meaningful left end, so its width alone is compared.
        if (c.right > c.left) {
            EXPECT_NEAR(left, c.left, 1e-3f);
        }
        // The percentage is drawn after the level, which makes it the last text in this font.
        EXPECT_EQ(textsIn(kLevelFont).back(), c.text);
    }
}

// Adding 40 of the 80 points of level 1 aims at 50%. The bar passes about 25% after 9 frames, the
// text still reads 0.0% after 17, and both are final on the 18th.
TEST_F(TitleTest, UpdateExpMovesTheBarIn03sTheTextThenAndReportsALevelChangeOnce)
{
    DataCenter* data = startStage({{"chips", "1000"}, {"exp", "0"}});
    Title* bar = addBar(false);
    data->addXp(40);
    EXPECT_FALSE(bar->updateExp()) << "still level 1";
    headless::step(kBarFrames / 2);
    EXPECT_NEAR(bar->expBar->getPercentage(), 25.0f, 2.0f);
    headless::step(kBarFrames / 2 - 1);
    EXPECT_EQ(textsIn(kLevelFont), (std::vector<std::string>{"1", "0.0%"}));
    headless::step();
    EXPECT_EQ(bar->expBar->getPercentage(), 50.0f);
    EXPECT_EQ(textsIn(kLevelFont), (std::vector<std::string>{"1", "50.0%"}));

    // 40 + 250 = 290 lies in level 2, which runs from 80 to 500.
    data->addXp(250);
    EXPECT_TRUE(bar->updateExp()) << "level 2 starts at 80";
    headless::step();
    EXPECT_EQ(bar->levelLabel->getCurrent(), 2);
    EXPECT_EQ(textsIn(kLevelFont).front(), "2") << "the level jumps, without counting";
    // The first call has already taken note of the new level, so the same experience reports no
    // second change.
    EXPECT_FALSE(bar->updateExp());
    // Counted from the second call, so the text is due whether or not that call began the movement
    // anew.
    headless::step(kBarFrames);
    EXPECT_EQ(textsIn(kLevelFont).back(), "50.0%") << "(290 - 80) / 420";
}

// Rising balances are caught part way after one frame and exact after 30 more. The bar is a
// machine bar, so its own gems label is hidden, and the separate label handed to it is the one a
// player would see.
TEST_F(TitleTest, BalancesCountUpWhenTheyRiseAndJumpWhenTheyFallAndTheHudGemsFollow)
{
    DataCenter* data = startStage({{"chips", "1000"}, {"gems", "30"}});
    Title* bar = addBar(false);
    CCBMFontEx* hudGems = CCBMFontEx::create(30, kBalanceFont, false);
    layout->addChild(hudGems);
    bar->hudGemsLabel = hudGems;

    data->addChips(80);
    data->addGems(20);
    bar->updateChipsAndGems();
    headless::step();
    // Strictly between the old and the new balance, which proves counting: a jump would give 1080
    // at once.
    EXPECT_GT(bar->chipsLabel->getCurrent(), 1000);
    EXPECT_LT(bar->chipsLabel->getCurrent(), 1080);
    EXPECT_LT(hudGems->getCurrent(), 50);
    headless::step(30);
    EXPECT_EQ(bar->chipsLabel->getCurrent(), 1080);
    EXPECT_EQ(bar->gemsLabel->getCurrent(), 50);
    EXPECT_EQ(hudGems->getCurrent(), 50);
    EXPECT_EQ(hudGems->getString(), "50");

    ASSERT_TRUE(data->subChips(1000));
    bar->updateChipsAndGems();
    // Read before any frame is stepped, so the fall from 1080 to 80 must happen inside the call.
    EXPECT_EQ(bar->chipsLabel->getCurrent(), 80);
    headless::step();
    EXPECT_EQ(textsIn(kBalanceFont).front(), "80");
}

// The message reaches the bar through the player data, which holds it as observer. The balance and
// the sound are there after one frame, while the label takes more frames to count from 5 to 60.
// The chips stay as they were, since this item brings gems.
TEST_F(TitleTest, APurchaseCountsTheBalancesUpWithThePurchaseSound)
{
    DataCenter* data = startStage({{"chips", "1000"}, {"gems", "5"}});
    Title* bar = addBar(true);
    EXPECT_EQ(data->purchaseObs, bar);
    NDKHelper::receiveFromHost(envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.bt002"})"));
    headless::step();
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"buy"});
    EXPECT_EQ(data->getGems(), 60);
    headless::step(60);
    EXPECT_EQ(bar->gemsLabel->getCurrent(), 60);
    EXPECT_EQ(bar->chipsLabel->getCurrent(), 1000);
}

// A glow lives for 30 frames. The first is cut short at frame 15 by a second breath, which must
// replace it, not add to it, and the new one then gets its own full 30 frames.
TEST_F(TitleTest, TwoBreathsInHalfASecondLeaveOneGlowWhichGrowsFadesAndGoes)
{
    Title* bar = addBar(false);
    bar->breathTips();
    headless::step(15);
    ASSERT_EQ(glowWidths().size(), 1u);
    // The badge is 56 points wide, so the glow measures 84 half way through.
    EXPECT_NEAR(glowWidths().front(), 56.0f * 1.5f, 0.5f);
    bar->breathTips();
    headless::step();
    ASSERT_EQ(glowWidths().size(), 1u);
    // The old glow was already about 84 wide and growing, so a width below 60 can just belong to a
    // new one.
    EXPECT_LT(glowWidths().front(), 60.0f) << "a fresh glow";
    headless::step(28);
    ASSERT_EQ(glowWidths().size(), 1u);
    // The 30th frame since the second breath: 1 + 28 + 1.
    headless::step();
    EXPECT_TRUE(glowWidths().empty());
    // The node itself must go, not merely turn invisible, or glows would pile up on the bar.
    EXPECT_EQ(bar->getChildByTag(111), nullptr);
    // On the 960 x 640 stage the offsets are zero, so the bar coordinates serve without onBar.
    EXPECT_TRUE(drawnAt(kBadge, {664.5f, 604.5f})) << "the badge itself stays";
}

TEST_F(TitleTest, ThePurchaseObserverIsHandedToTheNextScenesBarAndClearedOnlyByItsOwner)
{
    DataCenter* data = startStage({{"chips", "1000"}});
    addBar(false);

    // The next scene's bar is made before the old one goes.
    engine::Scene* lobby = engine::Scene::create();
    Title* lobbyBar = makeBar(true);
    lobby->addChild(lobbyBar);
    // The new bar takes over as soon as it is made, before its scene runs.
    EXPECT_EQ(data->purchaseObs, lobbyBar);
    engine::Director::getInstance()->replaceScene(lobby);
    headless::step(2);
    ASSERT_EQ(headless::runningScene(), lobby);
    // A bar on its way out may clear the observer just when that is still itself; otherwise this
    // pointer would be null and the lobby would miss its purchases.
    EXPECT_EQ(data->purchaseObs, lobbyBar) << "the old bar went and left the new one in place";

    NDKHelper::receiveFromHost(envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp001"})"));
    headless::step(100);
    // The purchase adds 3300 chips to the 1000.
    EXPECT_EQ(lobbyBar->chipsLabel->getCurrent(), 4300);

    // A bar made and dropped again clears the observer it had taken.
    Title::create(false);
    headless::step();
    // Nothing holds the dropped bar, so it is gone after a frame. It does not give the place back
    // to the lobby bar, which it had displaced, and a pointer left behind would dangle.
    EXPECT_EQ(data->purchaseObs, nullptr);

    // The extra reference keeps the bar alive after its scene goes, to show that the registration
    // ends with the bar's life and not when it leaves the stage.
    lobbyBar->retain();
    // Put back by hand, because the dropped bar left the observer null.
    data->purchaseObs = lobbyBar;
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    headless::step(2);
    EXPECT_EQ(data->purchaseObs, lobbyBar) << "alive, so still the observer";
    lobbyBar->release();
    headless::step();
    EXPECT_EQ(data->purchaseObs, nullptr);

    clearAudio();
    NDKHelper::receiveFromHost(envelope("purchase", R"({"sku": "com.vornhalt.grevoslots2.cp001"})"));
    headless::step();
    // 4300 + 3300, credited by the player data alone, with no bar there to play the sound.
    EXPECT_EQ(data->getChips(), 7600) << "without a bar the purchase only credits";
    EXPECT_TRUE(effectsPlayed().empty());
}

// The same spot is tapped under both kinds of bar. A hidden button must neither sound nor act,
// while the visible one sounds at the tap and changes the scene in the next frame.
TEST_F(TitleTest, TheHomeButtonLeavesTheMachineAtOnceAndTheLobbyBarHasNone)
{
    stageOn(1024, 768);
    engine::Scene* machine = headless::runningScene();
    addBar(true);
    tapLayout(onBar({81.0f, 593.5f}));
    headless::step();
    EXPECT_EQ(headless::runningScene(), machine) << "the lobby bar's home button is hidden";
    EXPECT_TRUE(effectsPlayed().empty());

    // This bar joins the lobby bar on the same layout, so the tap now finds a home button that
    // shows.
    addBar(false);
    tapLayout(onBar({81.0f, 593.5f}));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
    headless::step();
    EXPECT_NE(headless::runningScene(), machine);
    // No transition runs and the stack stays one deep, so the machine is replaced, not covered.
    EXPECT_FALSE(headless::isTransitionRunning());
    EXPECT_EQ(headless::sceneStackDepth(), 1u);
}

// The two store pages share a dialog, so each case also names a picture that must be absent, to
// tell the right page from the wrong one.
struct OpenCase {
    bool inLobby;
    Vec2 button;
    const char* shownPicture;
    const char* hiddenPicture;
};

TEST_F(TitleTest, ItsButtonsOpenTheStorePagesAndTheOptionsOverTheWholeLayout)
{
    const OpenCase cases[] = {
        {true, {283.5f, 592.5f}, "qv/gfx/img_coins_bg.png", "qv/gfx/img_gems_bg.png"},
        {false, {394.5f, 592.5f}, "qv/gfx/img_coins_bg.png", "qv/gfx/img_gems_bg.png"},
        {true, {734.5f, 592.5f}, "qv/gfx/img_gems_bg.png", "qv/gfx/img_coins_bg.png"},
        {true, {884.0f, 593.5f}, "qv/gfx/img_option_title.png", "qv/gfx/img_store_title.png"},
        {false, {884.0f, 593.5f}, "qv/gfx/img_option_title.png", "qv/gfx/img_store_title.png"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(std::string(c.shownPicture) + (c.inLobby ? " from the lobby" : " from a machine"));
        // A fresh engine for each case, so that neither an open dialog nor a recorded sound
        // carries over.
        startStage({});
        stageOn(1024, 768);
        addBar(c.inLobby);
        tapLayout(onBar(c.button));
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"button"});
        // Time for the dialog to come to rest, since the position below is compared within 0.01
        // points.
        headless::step(30);
        // Placed at the origin of the bar's parent, not of the bar.
        EXPECT_TRUE(drawnAt("qv/gfx/img_dialog_bg.png", {477.5f, 324.5f}));
        EXPECT_TRUE(drawn(c.shownPicture));
        EXPECT_FALSE(drawn(c.hiddenPicture));
    }

    // The store opened from the bar takes its taps.
    tapLayout({469.5f, 122.0f});
    // The last case left the options open, and the same point there must not buy anything.
    EXPECT_TRUE(host.named("buy").empty()) << "the options have no buy button";
    startStage({});
    addBar(false);
    // The chips' add button of the machine bar, with zero offsets on this stage.
    tapLayout({394.5f, 592.5f});
    headless::step(30);
    tapLayout({469.5f, 122.0f});
    ASSERT_EQ(host.named("buy").size(), 1u);
    EXPECT_EQ(host.named("buy")[0].params["sku"].asString(), "com.vornhalt.grevoslots2.cp006");
}

struct SignCase {
    const char* what;
    Json::Value params;
    bool saves;
};

// A null status still creates the member, so the null case differs from the missing one, whose
// object is empty.
Json::Value withStatus(const Json::Value& status)
{
    Json::Value params(Json::objectValue);
    params["status"] = status;
    return params;
}

// The status counts as true when a number is neither zero nor NaN, or when a text, array or object
// is not empty, whatever it holds: the text "0" saves, and so does an object whose inner status is
// false. Parameters that are not an object have no status to read, so even a bare true does
// nothing.
TEST_F(TitleTest, SignStatusSavesThePlayerOnlyWhenItsStatusReadsAsTrueAndNothingHostileHurts)
{
    Json::Value nested(Json::objectValue);
    nested["status"] = withStatus(false);
    // Used twice: as a status it saves because it is not empty, as the parameters themselves it is
    // ignored.
    Json::Value arrayOfTrue(Json::arrayValue);
    arrayOfTrue.append(true);
    const SignCase cases[] = {
        {"true", withStatus(true), true},
        {"false", withStatus(false), false},
        {"number 1", withStatus(1), true},
        {"number 0", withStatus(0), false},
        {"negative", withStatus(-3), true},
        {"huge unsigned", withStatus(Json::Value(std::numeric_limits<Json::UInt64>::max())), true},
        {"fraction", withStatus(0.25), true},
        {"minus zero", withStatus(-0.0), false},
        {"NaN", withStatus(std::nan("")), false},
        {"infinity", withStatus(std::numeric_limits<double>::infinity()), true},
        {"text", withStatus("yes"), true},
        {"text 0 is not empty", withStatus("0"), true},
        {"empty text", withStatus(""), false},
        {"empty array", withStatus(Json::Value(Json::arrayValue)), false},
        {"array", withStatus(arrayOfTrue), true},
        {"empty object", withStatus(Json::Value(Json::objectValue)), false},
        {"nested object", nested, true},
        {"null", withStatus(Json::Value()), false},
        {"missing", Json::Value(Json::objectValue), false},
        {"params an array", arrayOfTrue, false},
        {"params a string", Json::Value("status"), false},
        {"params a number", Json::Value(1), false},
        {"params NaN", Json::Value(std::nan("")), false},
        {"params true", Json::Value(true), false},
        {"params null", Json::Value(), false},
    };
    DataCenter* data = startStage({{"chips", "777"}, {"exp", "55"}});
    addBar(false);
    // One bar serves all the cases, so the earlier messages are cleared before each, and a value
    // that upset the bar would show in the cases after it.
    for (const SignCase& c : cases) {
        host.clear();
        // Called directly, without the host's text message, because NaN and infinity have no form
        // in standard JSON. The answer is checked with no frame in between.
        data->notifyNONs(Json::Value("signStatus"), c.params);
        if (c.saves) {
            EXPECT_EQ(messageNames(host.messages()), (std::vector<std::string>{"wsp_save_ud", "wsp_flush"})) << c.what;
        } else {
            EXPECT_TRUE(host.messages().empty()) << c.what;
        }
    }
}

TEST_F(TitleTest, SignStatusFromTheHostIsHandledOnlyWhileTheBarsSceneRuns)
{
    DataCenter* data = startStage({{"chips", "777"}, {"exp", "55"}});
    addBar(false);
    NDKHelper::receiveFromHost(envelope("signStatus", R"({"status": true})"));
    headless::step();
    // A copy, so the parameters can be read whatever the capture does later.
    const auto saved = host.messages();
    ASSERT_EQ(messageNames(saved), (std::vector<std::string>{"wsp_save_ud", "wsp_flush"}));
    EXPECT_EQ(saved[0].params["ud-chips"].asString(), "777");
    EXPECT_EQ(saved[0].params["ud-exp"].asString(), "55");

    for (const char* hostile : {R"("true")", "[1, 2]", "7", "null", R"({"status": {"a": {"b": []}}})"}) {
        host.clear();
        NDKHelper::receiveFromHost(envelope("signStatus", hostile));
        headless::step();
        // Just the last entry is an object, and its status is an object that is not empty, so it
        // saves with two messages. The other four send nothing.
        EXPECT_EQ(host.messages().size(), std::string(hostile).starts_with("{") ? 2u : 0u) << hostile;
    }

    // A bonus game pushed over the machine takes the bar off stage.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    headless::step();
    host.clear();
    NDKHelper::receiveFromHost(envelope("signStatus", R"({"status": true})"));
    headless::step();
    // The bar is alive but off stage, and the message sent meanwhile must have no effect.
    EXPECT_TRUE(host.messages().empty());
    engine::Director::getInstance()->popScene();
    headless::step();
    NDKHelper::receiveFromHost(envelope("signStatus", R"({"status": 1})"));
    headless::step();
    // The capture was not cleared after the pop, so a single pair also shows that the message
    // missed during the bonus game is not handled late.
    EXPECT_EQ(messageNames(host.messages()), (std::vector<std::string>{"wsp_save_ud", "wsp_flush"}));
    EXPECT_EQ(data->getChips(), 777) << "the bar never changes a balance";
}

}  // namespace
