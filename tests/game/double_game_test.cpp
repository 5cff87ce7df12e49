/*
 * Plays the double-or-nothing card game through simulated taps in a headless engine and checks its
 * payouts, sounds, timing, layout and ending. The fixture replays the seeded colour draws, so a
 * test knows each card's colour beforehand and can choose a right or a wrong guess on purpose.
 * Tests that play the game call start first, because the label and turning helpers read the game
 * it stores. They then tap, step frames, and compare chips, saves, effects and scene depth with
 * their own expectation. One test leaves the game out and turns a single card by itself.
 */
#include "DoubleGame.h"
#include "CongratDialog.h"
#include "DialogModal.h"
#include "game/support/bonus_stage.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCCardEx.h"

#include "engine/director.h"
#include "engine/menu_item_sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

// Touch points of the three buttons. The layout test compares them with the real button positions,
// so a button moved in the game has to be moved here too or the simulated taps miss it.
const Vec2 kTake(131, 368);
const Vec2 kRed(197, 202);
const Vec2 kBlack(775, 202);

// What the jingle after a reveal should be, by the amount now at play.
std::string jingleFor(int64_t win)
{
    // The bounds are tight: 99 still gets the first jingle, 100 and 499 the second, 500 the third.
    // The argument is the amount after doubling, not the stake.
    if (win < 100) {
        return "qv/sfx/coins_get31";
    }
    return win <= 499 ? "qv/sfx/coins_get32" : "qv/sfx/coins_get3";
}

// The scene and game pointers are replaced by each call of start, so a value taken from an earlier
// round must not be used in the next one.
class DoubleUp : public testsupport::BonusStage {
protected:
    // Seeds the game's deal with replay and pushes the game; the replayed colours in dealing order.
    std::vector<long> start(long seed, int64_t gameStake)
    {
        // The draws are copied out before the scene exists, one per card and each 0 or 1. Index i
        // in the list is therefore the colour of card i, which later code uses as the right
        // answer.
        testsupport::DrawReplay replay(seed);
        std::vector<long> colours;
        for (int i = 0; i < DoubleGame::kCardCount; ++i) {
            colours.push_back(replay.next(2));
        }
        scene = DoubleGame::scene(gameStake);
        push(scene);
        game = find<DoubleGame>(scene);
        return colours;
    }

    // Tells the money labels apart by font name. It looks at direct children of the game and
    // returns the first match, or null when no label has that font, so the fonts and the nesting
    // are part of what these tests rely on.
    CCBMFontEx* label(const char* font) const
    {
        for (engine::Node* child : game->getChildren()) {
            auto* money = dynamic_cast<CCBMFontEx*>(child);
            if (money != nullptr && money->getFontName() == font) {
                return money;
            }
        }
        return nullptr;
    }
    CCBMFontEx* nextWinLabel() const { return label("qv/fnt/fnt11.fnt"); }
    CCBMFontEx* winLabel() const { return label("qv/fnt/fnt12.fnt"); }

    // A child tagged 100 sits on the game from the tap until the reveal ends. The durations
    // measured below stop at the first frame without it.
    bool turning() const { return game->getChildByTag(100) != nullptr; }

    // Taps the colour and steps until the card's reveal is over; the seconds that took.
    double guess(long colour)
    {
        // No frame is stepped between the tap and the check after it, so the hold on touches has
        // to start inside the handling of the tap itself.
        headless::tap(colour == CCCardEx::kRed ? kRed : kBlack);
        EXPECT_TRUE(turning()) << "the touches are held off at once";
        return secondsUntil([this] { return !turning(); }, 10.0);
    }

    engine::Scene* scene = nullptr;
    DoubleGame* game = nullptr;
};

TEST_F(DoubleUp, LaysOutTheTableAndDealsFiveFaceDownCardsFromTheSeed)
{
    const std::vector<long> colours = start(21, 250);
    ASSERT_NE(game, nullptr);
    struct Picture {
        const char* image;
        Vec2 at;
    };
    for (const Picture& picture : {Picture{"qv/gfx/img_doublegame_bg.png", {480, 320}},
                                   Picture{"qv/gfx/img_doubletitle.png", {484.5f, 594}},
                                   Picture{"qv/gfx/img_doubletimes.png", {494.5f, 538.5f}},
                                   Picture{"qv/gfx/img_doubletips.png", {447, 182}},
                                   Picture{"qv/gfx/img_doublewin_bg.png", {496, 82.5f}}}) {
        const std::vector<engine::Node*> shown = showing(game, picture.image);
        ASSERT_EQ(shown.size(), 1u) << picture.image;
        EXPECT_EQ(shown.front()->getPosition(), picture.at) << picture.image;
        EXPECT_FALSE(static_cast<engine::Sprite*>(shown.front())->isEmpty()) << picture.image;
    }
    struct Button {
        const char* image;
        Vec2 at;
    };
    // Each button shows its picture three times under one parent, so the place is read from the
    // parent and not from an image.
    for (const Button& button : {Button{"qv/gfx/btn_takewin.png", kTake}, Button{"qv/gfx/btn_tapblack.png", kBlack},
                                 Button{"qv/gfx/btn_tapred.png", kRed}}) {
        const std::vector<engine::Node*> images = showing(game, button.image);
        ASSERT_EQ(images.size(), 3u) << button.image;
        EXPECT_EQ(images.front()->getParent()->getPosition(), button.at) << button.image;
    }
    EXPECT_EQ(nextWinLabel()->getPosition(), Vec2(554, 182));
    EXPECT_EQ(nextWinLabel()->getCurrent(), 500) << "twice the stake";
    EXPECT_EQ(winLabel()->getPosition(), Vec2(495.5f, 62));
    EXPECT_EQ(winLabel()->getString(), "0");
    EXPECT_EQ(game->getStake(), 250);
    EXPECT_EQ(game->getWin(), 0);

    const std::vector<CCCardEx*>& cards = game->getCards();
    ASSERT_EQ(cards.size(), 5u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->getValue(), colours[i]) << "card " << i;
        EXPECT_FALSE(cards[i]->isFaceUp());
        EXPECT_EQ(cards[i]->getParent(), game);
        // Each deeper card sits 5 lower and one step further back: card 0 is at 289.5 with order
        // 5, card 4 at 269.5 with order 1.
        EXPECT_EQ(cards[i]->getPosition(), Vec2(250, 289.5f - 5.0f * static_cast<float>(i)));
        EXPECT_EQ(cards[i]->getScale(), 0.8f);
        EXPECT_EQ(cards[i]->getLocalZOrder(), 5 - static_cast<int>(i)) << "card 0 lies on top";
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>()) << "every picture and font is in the stand-in set";
}

// Every way the game can end, for stakes around the jingle's bounds: the right colour is the replayed one.
TEST_F(DoubleUp, PaysTheStakeDoubledPerRightGuessOnTopOfTheSpinWin)
{
    // Take stops after the listed right guesses, Wrong adds one losing guess to them, and
    // FiveRight ends without another tap because the last card has been turned.
    enum class End { Take, Wrong, FiveRight };
    struct Case {
        long seed;
        int64_t stake;
        int rightGuesses;
        End end;
    };
    // The rows mix stakes and depths so that each ending occurs early and late. Stake 25, for
    // instance, climbs through 50, 100, 200 and 400 and then loses everything.
    const Case cases[] = {
        {3, 100, 0, End::Take},  {4, 100, 0, End::Wrong},  {5, 49, 1, End::Take},    {6, 50, 1, End::Wrong},
        {7, 249, 2, End::Take},  {8, 250, 3, End::Take},   {9, 1000, 4, End::Take},  {10, 25, 4, End::Wrong},
        {11, 50, 5, End::FiveRight}, {12, 7, 5, End::FiveRight}, {13, 500, 2, End::Wrong},
    };
    // These two flags prove that the chosen seeds exercised both colour buttons. After a change of
    // seeds, the final check fails if one button was never the right answer.
    bool guessedRed = false;
    bool guessedBlack = false;
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        // Each case gets a fresh stage. The framework also runs SetUp before this body and
        // TearDown after it, so both must bear being called again in one test.
        SetUp();
        const int64_t chipsBefore = chips();
        const std::vector<long> colours = start(c.seed, c.stake);
        std::vector<std::string> sounds;
        int64_t win = 0;
        for (int i = 0; i < c.rightGuesses; ++i) {
            (colours[static_cast<std::size_t>(i)] == CCCardEx::kRed ? guessedRed : guessedBlack) = true;
            // The first reveal takes 2.2 seconds. Later ones take 3.2, because the card shown
            // before first spends a second moving aside.
            EXPECT_NEAR(guess(colours[static_cast<std::size_t>(i)]), i == 0 ? 2.2 : 3.2, kDt);
            // The first right guess doubles the stake, later ones double the win: stake 250 goes
            // to 500, 1000 and 2000.
            win = win == 0 ? c.stake * 2 : win * 2;
            sounds.insert(sounds.end(), {"qv/sfx/button", jingleFor(win)});
            EXPECT_EQ(game->getWin(), win);
            EXPECT_EQ(nextWinLabel()->getCurrent(), 2 * win);
            EXPECT_EQ(winLabel()->getTarget(), win);
            EXPECT_EQ(game->getTurned(), i + 1);
            EXPECT_TRUE(game->getCards()[static_cast<std::size_t>(i)]->isFaceUp());
            // The fifth right guess is left out here, since it settles the game at once and the
            // credit has already been made when the reveal ends.
            if (i + 1 < DoubleGame::kCardCount) {
                EXPECT_EQ(chips(), chipsBefore) << "nothing is paid before the result";
                EXPECT_EQ(saves(), 0u);
            }
        }
        int64_t paid = win;
        if (c.end == End::Wrong) {
            // Colours are 0 or 1, so subtracting from 1 picks the other one and makes the guess
            // wrong for certain.
            guess(1 - colours[static_cast<std::size_t>(c.rightGuesses)]);
            paid = 0;
            sounds.insert(sounds.end(), {"qv/sfx/button", "qv/sfx/lose"});
            EXPECT_EQ(nextWinLabel()->getCurrent(), 0);
            EXPECT_EQ(winLabel()->getString(), "0");
        } else if (c.end == End::Take) {
            headless::tap(kTake);
            sounds.push_back("qv/sfx/button");
            // Taking before any right guess is allowed. It pays nothing and sounds like a loss,
            // without a banner, yet the result is still saved once.
            if (win == 0) {
                sounds.push_back("qv/sfx/lose");
            }
        } else {
            // Five doublings multiply the stake by 32, so stake 7 pays 224, and the next-win label
            // still shows the double of that, 448.
            EXPECT_EQ(paid, c.stake * 32);
            EXPECT_EQ(nextWinLabel()->getCurrent(), c.stake * 64);
        }
        if (paid != 0) {
            sounds.insert(sounds.end(), {"qv/sfx/congrats", "qv/sfx/coins_get2"});
        }
        // Chips and saves are read right after the deciding moment and again once the scene has
        // gone, so a late second credit would show up.
        EXPECT_EQ(chips(), chipsBefore + paid);
        EXPECT_EQ(saves(), 1u) << "one credit, saved once";
        EXPECT_EQ(effectsPlayed(), sounds);
        const std::vector<CongratDialog*> banners = findAll<CongratDialog>(game);
        EXPECT_EQ(banners.size(), paid != 0 ? 1u : 0u);
        if (paid != 0) {
            EXPECT_EQ(find<CCBMFontEx>(banners.front())->getCurrent(), paid) << "the banner shows what was paid";
            EXPECT_EQ(banners.front()->getLocalZOrder(), 100);
        }
        EXPECT_EQ(findAll<DialogModal>(game).size(), 1u) << "one filter holds every touch off";

        // The game stays for 3 seconds after the result. The stack shrinks first, and one more
        // frame is stepped before the scene below is expected to be running.
        EXPECT_NEAR(secondsUntil([] { return headless::sceneStackDepth() == 1; }, 5.0), 3.0, kDt);
        headless::step();
        EXPECT_EQ(headless::runningScene(), below);
        EXPECT_EQ(below->entries, 2) << "the scene below enters again";
        EXPECT_EQ(chips(), chipsBefore + paid);
        EXPECT_EQ(saves(), 1u);
        TearDown();
    }
    EXPECT_TRUE(guessedRed && guessedBlack);
}

TEST_F(DoubleUp, TheJingleOfARevealFollowsTheAmountNowAtPlay)
{
    // Doubling a whole stake gives an even amount, so 99 cannot come out of a game and the bound
    // is checked on the helper directly.
    EXPECT_EQ(jingleFor(99), "qv/sfx/coins_get31");
    struct Case {
        int64_t stake;
        const char* jingle;
    };
    // These stakes double to 98, 100, 498 and 500, the nearest reachable amounts on either side of
    // both bounds.
    for (const Case& c : {Case{49, "qv/sfx/coins_get31"}, Case{50, "qv/sfx/coins_get32"},
                          Case{249, "qv/sfx/coins_get32"}, Case{250, "qv/sfx/coins_get3"}}) {
        SetUp();
        const std::vector<long> colours = start(31, c.stake);
        guess(colours[0]);
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"qv/sfx/button", c.jingle})) << c.stake;
        TearDown();
    }
}

TEST_F(DoubleUp, AGuessMovesTheCardsAndTurnsTheCardOnTime)
{
    const std::vector<long> colours = start(41, 100);
    const std::vector<CCCardEx*> cards = game->getCards();
    headless::tap(colours[0] == CCCardEx::kRed ? kRed : kBlack);
    const std::uint64_t tapped = headless::frameCount();
    // The reveal has three parts: one second of moving and growing, 0.6 seconds of turning, and a
    // pause of 0.6 seconds before touches are accepted again. The checks stop at each seam.
    stepSeconds(1.0);
    EXPECT_EQ(cards[0]->getPosition(), Vec2(437.5f, 265));
    EXPECT_EQ(cards[0]->getScale(), 1.1f);
    EXPECT_FALSE(cards[0]->isFaceUp());
    stepSeconds(0.6);
    EXPECT_TRUE(cards[0]->isFaceUp()) << "turned over in 0.6 s";
    EXPECT_FALSE(cards[0]->isFlipping());
    EXPECT_TRUE(turning());
    secondsUntil([this] { return !turning(); }, 1.0);
    EXPECT_NEAR(secondsSince(tapped), 2.2, kDt);
    EXPECT_EQ(cards[0]->getLocalZOrder(), 0) << "the card dealt first now lies lowest";

    // On the second guess the two moves run one after the other. Card 0 needs the first second to
    // reach the right side while card 1 stays at its dealt height, 289.5 minus 5; the usual 2.2
    // seconds follow.
    headless::tap(colours[1] == CCCardEx::kRed ? kRed : kBlack);
    stepSeconds(1.0);
    EXPECT_EQ(cards[0]->getPosition(), Vec2(780, 261.5f)) << "the shown card lines up on the right";
    EXPECT_EQ(cards[0]->getScale(), 1.0f);
    EXPECT_EQ(cards[1]->getPosition(), Vec2(250, 284.5f)) << "the next card waits for the shown one";
    const double rest = secondsUntil([this] { return !turning(); }, 5.0);
    EXPECT_NEAR(rest, 2.2, kDt);
    EXPECT_EQ(cards[1]->getPosition(), Vec2(437.5f, 265));
    // Turned cards are ordered by their index, 0 then 1, so a later card lies over the earlier
    // ones. This reverses the order of the dealt stack.
    EXPECT_EQ(cards[1]->getLocalZOrder(), 1);
}

// Once a guess or a take has decided, nothing else counts: no second guess, credit, banner or pop.
TEST_F(DoubleUp, NothingCountsTwiceOnceAGuessOrATakeHasDecided)
{
    // A second scene under the machine scene shows a second pop.
    testsupport::EnterCountingScene* machine = testsupport::EnterCountingScene::create();
    engine::Director::getInstance()->pushScene(machine);
    headless::step();
    const std::vector<long> colours = start(51, 100);
    const int64_t chipsBefore = chips();
    // The game is held here because its methods are called again after its scene has been popped,
    // when nothing else need keep it alive.
    engine::Retained<DoubleGame> kept(game);

    // Two taps with no frame between them: the second is held off already.
    headless::tap(colours[0] == CCCardEx::kRed ? kRed : kBlack);
    headless::tap(kBlack);
    headless::tap(kTake);
    EXPECT_EQ(game->getTurned(), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/button"});
    // Taps and calls while the card moves.
    stepSeconds(1.0);
    headless::tap(kRed);
    headless::tap(kTake);
    // Calling the handlers directly goes around the layer that holds off touches, so here the
    // game's own state has to refuse them.
    game->menuTapBlack(nullptr);
    game->menuTake(nullptr);
    EXPECT_EQ(game->getTurned(), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/button"});
    secondsUntil([this] { return !turning(); }, 5.0);
    EXPECT_EQ(game->getWin(), 200);
    game->_endTap();
    EXPECT_EQ(game->getCards()[0]->getLocalZOrder(), 0) << "a repeated end of the reveal changes nothing";
    EXPECT_EQ(effectsPlayed().size(), 2u);

    headless::tap(kTake);
    EXPECT_EQ(chips(), chipsBefore + 200);
    // After the take, taps, handlers and internal steps are all repeated. The 200 chips, the
    // single save, the single banner and the list of sounds must come out as if none of this had
    // happened.
    headless::tap(kTake);
    headless::tap(kRed);
    game->menuTake(nullptr);
    game->_onTap(CCCardEx::kRed);
    stepSeconds(1.0);
    headless::tap(kTake);
    game->_go2Game();
    EXPECT_EQ(chips(), chipsBefore + 200);
    EXPECT_EQ(saves(), 1u);
    EXPECT_EQ(game->getTurned(), 1);
    EXPECT_EQ(findAll<CongratDialog>(game).size(), 1u);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"qv/sfx/button", "qv/sfx/coins_get32", "qv/sfx/button", "qv/sfx/congrats",
                                        "qv/sfx/coins_get2"}));

    // The stack holds three scenes during play: the one below, the machine and the game. Depth 2
    // therefore means the game alone has left, and a second pop would bring it to 1.
    secondsUntil([] { return headless::sceneStackDepth() == 2; }, 5.0);
    headless::step();
    game->_end(0.0f);
    headless::step(400);
    EXPECT_EQ(headless::sceneStackDepth(), 2u) << "popped once";
    EXPECT_EQ(headless::runningScene(), machine);
    EXPECT_EQ(machine->entries, 2);
}

TEST_F(DoubleUp, ACardAlreadyTurningIsLeftOutOfTheReveal)
{
    const std::vector<long> colours = start(61, 100);
    CCCardEx* first = game->getCards()[0];
    // Asking for the flip marks the card as flipping even though the action is never run, so the
    // mark stays set for the rest of the test. The holder keeps the unused action owned.
    engine::Retained<engine::FiniteTimeAction> unused(first->flip());
    ASSERT_TRUE(first->isFlipping());
    log.clear();

    headless::tap(colours[0] == CCCardEx::kRed ? kRed : kBlack);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"in flipping"});
    // The whole reveal is 2.2 seconds; without the 0.6 second turn, 1.6 remain.
    EXPECT_NEAR(secondsUntil([this] { return !turning(); }, 5.0), 1.6, kDt) << "the move and the pause, no turn";
    EXPECT_FALSE(first->isFaceUp());
    // The guess is judged by the card's value and not by its visible side, so a card still face
    // down wins all the same.
    EXPECT_EQ(game->getWin(), 200);
    EXPECT_EQ(nextWinLabel()->getCurrent(), 400);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"in flipping"});
}

TEST_F(DoubleUp, ACardTurnsOverInTwoQuarterTurns)
{
    CCCardEx* card = CCCardEx::create(CCCardEx::kBlack, false);
    below->addChild(card);
    ASSERT_EQ(card->getChildrenCount(), 2u);
    auto* back = static_cast<engine::Sprite*>(card->getChildren()[0]);
    auto* face = static_cast<engine::Sprite*>(card->getChildren()[1]);
    EXPECT_EQ(back->getFrameName(), "qv/gfx/img_pkx.png");
    EXPECT_EQ(face->getFrameName(), "qv/gfx/img_pk1.png");
    EXPECT_EQ(card->getContentSize(), back->getContentSize());
    EXPECT_EQ(back->getPosition(), Vec2(80, 115));
    EXPECT_EQ(face->getPosition(), Vec2(80, 115));
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(face->isVisible());
    EXPECT_EQ(CCCardEx::create(CCCardEx::kRed, true)->getChildren()[1]->isVisible(), true);

    // The first call hands out the action and marks the card busy, so the second call gets null
    // and one log line. Callers have to expect null while a card is turning.
    card->runAction(card->flip());
    EXPECT_EQ(card->flip(), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"in flipping"});
    // At half time the back has reached 90 degrees and is swapped for the face, which finishes its
    // own quarter at 360 degrees.
    stepSeconds(0.3);
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(back->getOrbitState().zAngle, 90.0f) << "edge-on";
    EXPECT_EQ(back->getOrbitState().xAngle, 1.0f);
    EXPECT_TRUE(face->isVisible());
    stepSeconds(0.3);
    EXPECT_EQ(face->getOrbitState().zAngle, 360.0f);
    EXPECT_TRUE(card->isFaceUp());
    EXPECT_FALSE(card->isFlipping());
    EXPECT_NE(card->flip(), nullptr) << "a card that is still can turn again";
}

TEST_F(DoubleUp, EveryResourceLoadsWithoutALogLine)
{
    const std::vector<long> colours = start(71, 300);
    guess(colours[0]);
    headless::tap(kTake);
    // Four seconds outlast the 3 seconds the result stays up, so the banner, the coins and the
    // return to the scene below all fall within the logged span.
    stepSeconds(4.0);
    EXPECT_EQ(gameLogLines(), std::vector<std::string>{"pcs count:1"}) << "only the money rain's own line";
}

}  // namespace
