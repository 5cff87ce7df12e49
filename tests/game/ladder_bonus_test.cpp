/*
 * Plays the higher-or-lower ladder game frame by frame against a model that makes the same random
 * draws from the same seed. The climb is drawn and its whole prize credited when the game is
 * built, so the guesses only reveal a result that is already settled: each one is right until the
 * climb's last step, which is wrong. Tests pick a seed with the climb they need, build the model,
 * then start the game and keep the two in step. One draw too many or too few on either side shifts
 * every later number. The remaining tests cover the layout, the look of a rung, and presses or
 * calls that come too late.
 */
#include "Bonus3.h"
#include "CongratDialog.h"
#include "game/support/bonus_stage.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCClimber.h"

#include "engine/director.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const Vec2 kLower(567, 140);
const Vec2 kHigher(797, 140);
constexpr int kHigherGuess = Bonus3::kGuessHigher;
constexpr int kLowerGuess = Bonus3::kGuessLower;
// The number spins for 3 s after a guess: 192 frames of 1/64 s, one digit drawn in each.
constexpr int kSpinFrames = 192;

// EndWithoutReveal is the ending in which no number can be shown, because the next one would lie
// above 9 or below 1.
enum class Reveal { Right, Wrong, EndWithoutReveal };

// The ladder as the test foresees it from the seed: the start number, the climb, the digits of every spin
// and every revealed number, in the order the game must draw them.
class LadderModel {
public:
    explicit LadderModel(long seed) : replay(seed)
    {
        // The order of draws is part of what is tested. The start number, 4 or 5, comes first,
        // then the tier.
        number = static_cast<int>(4 + replay.next(2));
        const long tier = replay.next(100);
        // Out of 100 tiers, 0 gives eleven steps, 1 to 9 give seven, 10 to 49 give three or four,
        // and 50 to 99 give two or three. The first two cases make no further draw, so the number
        // of draws before the first spin depends on the tier.
        if (tier == 0) {
            steps = 11;
        } else if (tier < 10) {
            steps = 7;
        } else if (tier < 50) {
            steps = static_cast<int>(3 + replay.next(2));
        } else {
            steps = static_cast<int>(2 + replay.next(2));
        }
    }

    std::string spunDigit() { return std::to_string(replay.next(9) + 1); }

    Reveal reveal(int guess)
    {
        ++guesses;
        // A guess past the end finishes the game even while steps are left. It returns before any
        // draw is made and leaves the number as it was.
        if ((number == 9 && guess == kHigherGuess) || (number == 1 && guess == kLowerGuess)) {
            return Reveal::EndWithoutReveal;
        }
        // The count of guesses decides, not the number: with four steps, guesses one to three are
        // right and the fourth is wrong.
        const bool right = guesses < steps;
        // The number moves the guessed way when the guess is right and the other way when it is
        // wrong. A wrong "higher" goes down, a wrong "lower" goes up.
        const bool up = (guess == kHigherGuess) == right;
        // A wrong guess at an end would have to move off the scale, such as "lower" at 9.
        // Returning here also keeps the draw below from being asked for a choice among zero
        // numbers.
        if (!right && (up ? number == 9 : number == 1)) {
            return Reveal::EndWithoutReveal;
        }
        // Upwards from 7 there are two choices, 8 or 9; downwards from 3 there are also two, 2 or
        // 1. The number itself is never repeated.
        number = up ? static_cast<int>(number + 1 + replay.next(9 - number))
                    : static_cast<int>(number - 1 - replay.next(number - 1));
        if (right) {
            ++rightGuesses;
        }
        return right ? Reveal::Right : Reveal::Wrong;
    }

    testsupport::DrawReplay replay;
    int number = 0;
    int steps = 0;
    int guesses = 0;
    int rightGuesses = 0;
};

// The climb the seed's draws give, after the start number, as the predicate of a seed search.
int drawnSteps()
{
    // Skips the draw for the start number. The rest must follow the draws in LadderModel's
    // constructor, or the seeds found would give other climbs.
    lrand48();
    const long tier = lrand48() % 100;
    if (tier == 0) {
        return 11;
    }
    if (tier < 10) {
        return 7;
    }
    return static_cast<int>(tier < 50 ? 3 + lrand48() % 2 : 2 + lrand48() % 2);
}

class LadderBonus : public testsupport::BonusStage {
protected:
    void start(int betIndex)
    {
        scene = Bonus3::scene(betIndex);
        push(scene);
        // The scene owns the game, so a test that calls the game after the scene is popped has to
        // retain it first.
        game = find<Bonus3>(scene);
    }

    CCBMFontEx* numberLabel() const
    {
        // Goes through the direct children and picks the label by its font. The labels of the
        // rungs sit one level deeper and are not looked at.
        for (engine::Node* child : game->getChildren()) {
            auto* label = dynamic_cast<CCBMFontEx*>(child);
            if (label != nullptr && label->getFontName() == "qv/fnt/fnt7.fnt") {
                return label;
            }
        }
        return nullptr;
    }

    std::vector<engine::MenuItemSprite*> buttons() const { return findAll<engine::MenuItemSprite>(game); }
    bool buttonsEnabled() const { return buttons()[0]->isEnabled() && buttons()[1]->isEnabled(); }
    // Not the opposite of the check above: with one button on and one off, both return false.
    bool buttonsDisabled() const { return !buttons()[0]->isEnabled() && !buttons()[1]->isEnabled(); }

    // Rung i is passed below the one the player stands on, current there, and ahead above it.
    void expectStandingOn(int rung) const
    {
        const std::vector<CCClimber*>& rungs = game->getRungs();
        for (int i = 0; i < Bonus3::kRungCount; ++i) {
            const int status = i < rung ? CCClimber::kPassed : i == rung ? CCClimber::kCurrent : CCClimber::kAhead;
            EXPECT_EQ(rungs[static_cast<std::size_t>(i)]->getStatus(), status) << "rung " << i;
        }
    }

    // One guess, frame by frame against the model: the spun digits, then the reveal.
    Reveal play(LadderModel& model, int guess)
    {
        headless::tap(guess == kHigherGuess ? kHigher : kLower);
        EXPECT_TRUE(buttonsDisabled()) << "both buttons are off at once";
        // Noted before the reveal, because an ending without one must leave the player on this
        // rung.
        const int standing = model.rightGuesses;
        std::string digit;
        // Covers frames 1 to 191. Frame 192 is stepped separately below, since it draws a last
        // digit and then reveals in the same frame.
        for (int frame = 1; frame < kSpinFrames; ++frame) {
            headless::step();
            digit = model.spunDigit();
            EXPECT_EQ(numberLabel()->getString(), digit) << "frame " << frame;
        }
        EXPECT_EQ(numberLabel()->getCurrent(), model.number) << "the spin changes the text only";
        headless::step();
        // Drawn even when the revealed number replaces it at once. Without this draw the model
        // would be one behind the game.
        digit = model.spunDigit();
        const Reveal reveal = model.reveal(guess);
        if (reveal == Reveal::EndWithoutReveal) {
            EXPECT_EQ(numberLabel()->getString(), digit) << "the last spun digit stays";
            expectStandingOn(standing);
        } else {
            EXPECT_EQ(numberLabel()->getString(), std::to_string(model.number));
            EXPECT_EQ(numberLabel()->getCurrent(), model.number);
            expectStandingOn(model.rightGuesses);
        }
        EXPECT_EQ(game->getNumber(), model.number);
        EXPECT_EQ(buttonsEnabled(), reveal == Reveal::Right);
        // The dialog comes with either kind of ending, also after a wrong guess, as the prize was
        // credited at the start.
        EXPECT_EQ(findAll<CongratDialog>(game).size(), reveal == Reveal::Right ? 0u : 1u);
        return reveal;
    }

    engine::Scene* scene = nullptr;
    Bonus3* game = nullptr;
};

TEST_F(LadderBonus, LaysOutTwelveRungsOfTheBetAndAStartNumberOfFourOrFive)
{
    // Set up before start(), because the start number and the climb are drawn while the game is
    // built.
    testsupport::DrawReplay replay(5);
    const long startNumber = 4 + replay.next(2);
    start(4);
    for (const auto& [image, at] : {std::pair<const char*, Vec2>{"qv/gfx/img_bonus3_bg.png", {480, 320}},
                                    {"qv/gfx/img_bonus3_table.png", {227.5f, 344.5f}},
                                    {"qv/gfx/img_bonus3_diamond.png", {674, 584.5f}}}) {
        const std::vector<engine::Node*> shown = showing(game, image);
        ASSERT_EQ(shown.size(), 1u) << image;
        EXPECT_EQ(shown.front()->getPosition(), at) << image;
    }
    const std::vector<CCClimber*>& rungs = game->getRungs();
    ASSERT_EQ(rungs.size(), 12u);
    for (std::size_t i = 0; i < rungs.size(); ++i) {
        // Bet index 4 is a bet of 500, so the rungs run from 500 to 6000.
        EXPECT_EQ(rungs[i]->getValue(), 500 * static_cast<int64_t>(i + 1));
        EXPECT_EQ(rungs[i]->getPosition(), Vec2(229, 85 + 42.5f * static_cast<float>(i)));
        EXPECT_EQ(rungs[i]->getParent(), game);
    }
    expectStandingOn(0);
    const std::vector<engine::MenuItemSprite*> items = buttons();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getPosition(), kLower);
    EXPECT_EQ(items[1]->getPosition(), kHigher);
    EXPECT_EQ(showing(items[0], "qv/gfx/btn_lower.png").size(), 3u);
    EXPECT_EQ(showing(items[1], "qv/gfx/btn_higher.png").size(), 3u);
    ASSERT_NE(numberLabel(), nullptr);
    EXPECT_EQ(numberLabel()->getString(), std::to_string(startNumber));
    EXPECT_EQ(numberLabel()->getPosition(), Vec2(677.5f, 423));
    // "Higher" is the guess held before any button is pressed.
    EXPECT_EQ(game->getGuess(), kHigherGuess);
    const std::vector<std::string> lines = gameLogLines();
    ASSERT_EQ(lines.size(), 1u) << "nothing but the climb's own line";
    EXPECT_EQ(lines.front(), ">>max count:" + std::to_string(game->getSteps()));
}

TEST_F(LadderBonus, ARungShowsWhetherItIsAheadPassedOrCurrent)
{
    CCClimber* rung = CCClimber::create(1500);
    below->addChild(rung);
    // The three children are taken by their position: bar, credit, label. The casts below depend
    // on that order.
    ASSERT_EQ(rung->getChildrenCount(), 3u);
    auto* bar = static_cast<engine::Sprite*>(rung->getChildren()[0]);
    auto* credit = static_cast<engine::Sprite*>(rung->getChildren()[1]);
    auto* label = static_cast<CCBMFontEx*>(rung->getChildren()[2]);
    EXPECT_EQ(bar->getFrameName(), "qv/gfx/img_bonus3_bar.png");
    EXPECT_EQ(rung->getContentSize(), bar->getContentSize());
    EXPECT_EQ(rung->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bar->getPosition(), Vec2(150, 21));
    EXPECT_EQ(credit->getFrameName(), "qv/gfx/img_bonus3_credit.png");
    EXPECT_EQ(credit->getPosition(), Vec2(127, 20));
    EXPECT_EQ(label->getPosition(), Vec2(100, 19));
    EXPECT_EQ(label->getString(), "1,500");

    struct Look {
        int status;
        bool bar;
        engine::Color3B credit;
        engine::Color3B label;
        const char* font;
    };
    // The rows run in order on one rung, and the order matters. A current rung keeps the font it
    // had, so it shows fnt11 before it has been passed and fnt12 after. The unknown status 7 is
    // stored but changes nothing in the look, so its row repeats the one before.
    for (const Look& look : {Look{CCClimber::kAhead, false, {90, 90, 90}, {90, 90, 90}, "qv/fnt/fnt11.fnt"},
                             Look{CCClimber::kCurrent, true, {255, 255, 255}, {251, 203, 9}, "qv/fnt/fnt11.fnt"},
                             Look{CCClimber::kPassed, false, {255, 255, 255}, {255, 255, 255}, "qv/fnt/fnt12.fnt"},
                             Look{CCClimber::kCurrent, true, {255, 255, 255}, {251, 203, 9}, "qv/fnt/fnt12.fnt"},
                             Look{7, true, {255, 255, 255}, {251, 203, 9}, "qv/fnt/fnt12.fnt"}}) {
        rung->updateStatus(look.status);
        EXPECT_EQ(rung->getStatus(), look.status);
        EXPECT_EQ(bar->isVisible(), look.bar) << look.status;
        EXPECT_EQ(credit->getColor(), look.credit) << look.status;
        EXPECT_EQ(label->getColor(), look.label) << look.status;
        EXPECT_EQ(label->getFontName(), look.font) << look.status;
        EXPECT_EQ(label->getString(), "1,500");
    }

    CCClimber* next = CCClimber::create(3000);
    below->addChild(next);
    auto* nextBar = static_cast<engine::Sprite*>(next->getChildren()[0]);
    next->updateStatus(CCClimber::kCurrent);
    headless::step(6);
    // 0.2 s are 12.8 frames of 1/64 s, so after 6 frames the opacity should be about 135.
    EXPECT_NEAR(nextBar->getOpacity(), 255 - 255 * 6 / 12.8, 1) << "the bar blinks out in 0.2 s";
    // 26 frames in all, just past the 25.6 that blinking out and back takes.
    headless::step(20);
    EXPECT_EQ(nextBar->getOpacity(), 255) << "and back in 0.2 s";
}

// The climb and its prize, drawn and credited when the game is built, for every step count and bet index.
TEST_F(LadderBonus, CreditsTheWholeClimbWhenBuilt)
{
    // These are all the step counts that the draw can give.
    for (const int steps : {2, 3, 4, 7, 11}) {
        const long seed = testsupport::findSeed([steps] { return drawnSteps() == steps; });
        ASSERT_GT(seed, 0) << steps;
        for (int betIndex = 0; betIndex < 12; ++betIndex) {
            const int64_t bet = DataCenter::sharedCenter()->getBet(betIndex);
            const int64_t chipsBefore = chips();
            host.clear();
            log.clear();
            // Seeded again for each build, because the build before has used up draws.
            srand48(seed);
            // The scene is built but not pushed, so the credit cannot depend on the game being
            // shown or played.
            engine::Retained<engine::Scene> built(Bonus3::scene(betIndex));
            const Bonus3* ladder = find<Bonus3>(built.get());
            EXPECT_EQ(ladder->getSteps(), steps);
            // The climb pays every rung from the first to the last one reached: with a bet of 400
            // and two steps, 400 + 800 = 1200.
            EXPECT_EQ(ladder->getTotal(), bet * steps * (steps + 1) / 2);
            EXPECT_EQ(chips(), chipsBefore + bet * steps * (steps + 1) / 2) << steps << " steps, bet " << bet;
            EXPECT_EQ(saves(), 1u);
            EXPECT_EQ(gameLogLines(), std::vector<std::string>{">>max count:" + std::to_string(steps)});
        }
    }
}

// Whole games for every step count: each guess is right while steps are left, and the last one is wrong.
TEST_F(LadderBonus, RevealsTheDrawnClimbGuessByGuess)
{
    struct Case {
        int steps;
        int betIndex;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 5}, Case{4, 11}, Case{7, 2}, Case{11, 8}}) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps");
        // Called by hand so that each case gets a fresh stage within one test body, with its
        // TearDown at the end of the round.
        SetUp();
        const long seed = testsupport::findSeed([&c] { return drawnSteps() == c.steps; });
        LadderModel model(seed);
        const int64_t chipsBefore = chips();
        start(c.betIndex);
        const int64_t total = DataCenter::sharedCenter()->getBet(c.betIndex) * c.steps * (c.steps + 1) / 2;
        EXPECT_EQ(chips(), chipsBefore + total);
        EXPECT_EQ(numberLabel()->getString(), std::to_string(model.number));

        std::vector<std::string> sounds;
        Reveal reveal = Reveal::Right;
        // Ends by itself, as the guess that uses up the last step is not right. From 5 or less it
        // goes higher and from 6 or more lower, so there is room on both sides for a right or a
        // wrong number.
        while (reveal == Reveal::Right) {
            // Away from the ends, so that every guess is revealed.
            reveal = play(model, model.number <= 5 ? kHigherGuess : kLowerGuess);
            sounds.push_back("qv/sfx/button");
            EXPECT_EQ(game->getCurrent(), model.guesses);
        }
        EXPECT_EQ(model.guesses, c.steps) << "the guess after the climb's last step is wrong";
        EXPECT_EQ(model.rightGuesses, c.steps - 1);
        // A right guess adds just the button's sound. These two follow once, at the end.
        sounds.insert(sounds.end(), {"qv/sfx/congrats", "qv/sfx/coins_get2"});
        EXPECT_EQ(effectsPlayed(), sounds);
        EXPECT_EQ(find<CCBMFontEx>(findAll<CongratDialog>(game).front())->getCurrent(), total);
        EXPECT_EQ(chips(), chipsBefore + total) << "the end pays nothing more";
        EXPECT_EQ(saves(), 1u);

        // The bonus closes itself 3 s after the last reveal, give or take a frame.
        EXPECT_NEAR(secondsUntil([] { return headless::sceneStackDepth() == 1; }, 5.0), 3.0, kDt);
        headless::step();
        EXPECT_EQ(headless::runningScene(), below);
        // Entered once before the bonus and once more on the return from it.
        EXPECT_EQ(below->entries, 2);
        EXPECT_EQ(chips(), chipsBefore + total);
        TearDown();
    }
}

TEST_F(LadderBonus, NoNumberLiesBeyondNineOrBelowOne)
{
    // Eleven steps leave room to reach an end by right guesses alone. From 4 up to 9 takes at most
    // five of them, from 5 down to 1 at most four.
    const long longClimb = testsupport::findSeed([] { return drawnSteps() == 11; });
    for (const int guess : {kHigherGuess, kLowerGuess}) {
        SetUp();
        LadderModel model(longClimb);
        start(1);
        const int end = guess == kHigherGuess ? 9 : 1;
        while (model.number != end) {
            ASSERT_EQ(play(model, guess), Reveal::Right);
        }
        const int standing = model.rightGuesses;
        // The same way again ends the game after the spin, standing where it was.
        EXPECT_EQ(play(model, guess), Reveal::EndWithoutReveal);
        EXPECT_EQ(model.rightGuesses, standing);
        // Steps were left, so the end of the scale stopped the game and not the end of the climb.
        EXPECT_LT(model.guesses, model.steps);
        TearDown();
    }
    // The other way from an end is right while steps are left.
    SetUp();
    LadderModel model(longClimb);
    start(1);
    while (model.number != 9) {
        ASSERT_EQ(play(model, kHigherGuess), Reveal::Right);
    }
    EXPECT_EQ(play(model, kLowerGuess), Reveal::Right);
    EXPECT_LT(model.number, 9);
}

TEST_F(LadderBonus, TheWrongGuessFromAnEndRevealsNothing)
{
    // Two steps, and the right first guess lands on the end.
    for (const int guess : {kHigherGuess, kLowerGuess}) {
        SetUp();
        // Repeats the game's draws up to the first reveal: start number, tier, choice of steps,
        // 192 spun digits, then the number revealed.
        const long seed = testsupport::findSeed([guess] {
            const long number = 4 + lrand48() % 2;
            // Two steps need a tier of 50 or more and an even second draw. The second draw is made
            // just for those tiers, which matches the game where it counts, as other seeds are
            // turned down anyway.
            if (lrand48() % 100 < 50 || lrand48() % 2 != 0) {
                return false;
            }
            for (int frame = 0; frame < kSpinFrames; ++frame) {
                lrand48();
            }
            // From 4 going higher there are five choices, and remainder 4 gives 4 + 1 + 4 = 9.
            // From 5 going lower there are four, and remainder 3 gives 5 - 1 - 3 = 1.
            return guess == kHigherGuess ? number + 1 + lrand48() % (9 - number) == 9
                                         : number - 1 - lrand48() % (number - 1) == 1;
        });
        LadderModel model(seed);
        ASSERT_EQ(model.steps, 2);
        start(6);
        ASSERT_EQ(play(model, guess), Reveal::Right);
        ASSERT_EQ(model.number, guess == kHigherGuess ? 9 : 1);
        // From 9 "lower" would be the sensible guess, but the second of two steps must be wrong,
        // and a wrong "lower" needs a number above 9.
        const int otherWay = guess == kHigherGuess ? kLowerGuess : kHigherGuess;
        EXPECT_EQ(play(model, otherWay), Reveal::EndWithoutReveal);
        EXPECT_EQ(game->getCurrent(), 2);
        TearDown();
    }
}

// Settled once: presses while the number spins and after the end change nothing.
TEST_F(LadderBonus, NothingCountsTwiceOnceTheLadderHasStopped)
{
    // A scene of the test's own under the bonus, so that one pop too many would uncover the scene
    // below it and show in the stack depth.
    testsupport::EnterCountingScene* machine = testsupport::EnterCountingScene::create();
    engine::Director::getInstance()->pushScene(machine);
    headless::step();
    const long seed = testsupport::findSeed([] { return drawnSteps() == 2; });
    LadderModel model(seed);
    const int64_t chipsBefore = chips();
    start(3);
    // Keeps the game alive after its scene is popped, for the late call to _end() further down.
    engine::Retained<Bonus3> kept(game);
    const int64_t credited = chips() - chipsBefore;
    // Bet index 3 is a bet of 400, and two steps pay 1 + 2 = 3 times that.
    EXPECT_EQ(credited, 400 * 3);

    headless::tap(kHigher);
    headless::tap(kLower);
    headless::tap(kHigher);
    // Calls the handler directly, past the disabled button, so the game itself has to ignore the
    // press.
    game->menuLower(nullptr);
    EXPECT_EQ(game->getCurrent(), 1);
    EXPECT_EQ(game->getGuess(), kHigherGuess);
    headless::step(100);
    game->menuHigher(nullptr);
    headless::tap(kLower);
    EXPECT_EQ(game->getCurrent(), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/button"});
    // The 92 frames left of the spin. Had one of the presses restarted it, the reveal would not
    // have come yet.
    headless::step(kSpinFrames - 100);
    // A second reveal with no new guess behind it.
    game->_stopRisk(0.0f);
    EXPECT_EQ(game->getCurrent(), 1);
    EXPECT_EQ(game->getRungs()[1]->getStatus(), CCClimber::kCurrent);
    EXPECT_EQ(game->getRungs()[2]->getStatus(), CCClimber::kAhead) << "a repeated reveal climbs no further";

    // The second guess of a climb of two steps, so it is wrong and ends the game.
    headless::tap(kLower);
    headless::step(kSpinFrames);
    ASSERT_EQ(findAll<CongratDialog>(game).size(), 1u);
    // Buttons, handlers, reveal and the way to the ending are all tried again while the dialog is
    // up. There must still be one dialog, one credit and one save.
    headless::tap(kLower);
    game->menuHigher(nullptr);
    game->_stopRisk(0.0f);
    game->_go2Game();
    headless::step(64);
    headless::tap(kHigher);
    EXPECT_EQ(game->getCurrent(), 2);
    EXPECT_EQ(findAll<CongratDialog>(game).size(), 1u);
    EXPECT_EQ(chips(), chipsBefore + credited);
    EXPECT_EQ(saves(), 1u);

    secondsUntil([] { return headless::sceneStackDepth() == 2; }, 5.0);
    headless::step();
    // Comes after the bonus has left the stack. If it popped again, the machine scene would go and
    // the depth would fall to 1.
    game->_end(0.0f);
    headless::step(10);
    EXPECT_EQ(headless::sceneStackDepth(), 2u) << "popped once";
    EXPECT_EQ(headless::runningScene(), machine);
    EXPECT_EQ(machine->entries, 2);
}

TEST_F(LadderBonus, EveryResourceLoadsWithoutALogLine)
{
    const long seed = testsupport::findSeed([] { return drawnSteps() == 2; });
    LadderModel model(seed);
    start(0);
    // Two guesses finish a climb of two steps, whether the second reveals a number or ends at 9
    // without one.
    play(model, kHigherGuess);
    play(model, kHigherGuess);
    // Longer than the 3 s before the bonus closes, so the ending and the return are played as
    // well.
    stepSeconds(4.0);
    EXPECT_EQ(gameLogLines(), (std::vector<std::string>{">>max count:2", "pcs count:1"}));
}

}  // namespace
