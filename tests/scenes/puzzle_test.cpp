// Machine 3's blade puzzle: one piece per spin showing the puzzle symbol, across spins and puzzles; the sixth
// piece hides the board, pays the reward once (valued at the staked line bet, credited when drawn) and
// shows it; auto play ends there, free spins go on; a new scene starts with an empty board.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "DialogModal.h"
#include "DollerLayer.h"
#include "Game3.h"
#include "PuzzleCompDialogDelegateEx.h"
#include "PuzzleCompDialogEx.h"
#include "Title.h"
#include "game/support/bonus_stage.h"
#include "utils/comp/CCBMFontEx.h"
#include "slots/FlyTargets.h"

#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;
using V = ViewOfGame<Game3>;

// Apart from the puzzle symbol the window is the quiet one, which wins nothing, so a change of the
// chips beyond the bet can be put down to the puzzle.
Rows puzzleWindow()
{
    Rows rows = quietWindow();
    // Two cells tall: it covers row 1 as well.
    rows[2][1] = V::puzzleId;
    return rows;
}

// Each test opens a real machine 3 scene with the random generator seeded first, so the draws made
// while building it repeat from run to run.
class Puzzle : public SceneStage {
protected:
    void SetUp() override
    {
        SceneStage::SetUp();
        srand48(3);
        data = DataCenter::sharedCenter();
        game = open<Game3>();
    }

    std::vector<bool> piecesShown() const
    {
        std::vector<bool> shown;
        for (const engine::Sprite* piece : game->puzzlePieces) {
            shown.push_back(piece->isVisible());
        }
        return shown;
    }

    // firstShown(2) gives two true values and then four false ones. The count must stay within 0
    // and 6, as a larger one would write past the end of the vector.
    static std::vector<bool> firstShown(int count)
    {
        std::vector<bool> shown(6, false);
        std::fill(shown.begin(), shown.begin() + count, true);
        return shown;
    }

    std::size_t dialogs() const { return childrenOf<PuzzleCompDialogEx>(game).size(); }

    // A spin showing the puzzle symbol, played to its end.
    void puzzleSpin()
    {
        // The window is queued before the tap because the tap starts the spin that takes it.
        queueWindow(puzzleWindow());
        tapLayout(kSpinButton);
        // The log keeps its earlier lines, so the end of this spin is recognised by the count
        // rising above the spins already seen. A failed assertion leaves just this helper: the
        // test body goes on, with the spin uncounted.
        ASSERT_TRUE(stepUntil([this] { return log.count("onSpinOver") > spins; }, 12.0));
        ++spins;
    }

    DataCenter* data = nullptr;
    Game3* game = nullptr;
    // The number of onSpinOver lines already accounted for. A test that plays a spin without
    // puzzleSpin has to raise it itself, or the next wait ends at once on the old line.
    std::size_t spins = 0;
};

TEST_F(Puzzle, TheBoardStartsEmptyWithItsSixPiecesInPlace)
{
    const engine::Vec2 places[] = {{69.0f, 491.5f}, {69.0f, 470.0f}, {73.0f, 450.5f},
                                   {70.0f, 421.0f}, {70.0f, 380.5f}, {70.0f, 335.5f}};
    ASSERT_EQ(game->puzzlePieces.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(game->puzzlePieces[k]->getFrameName(), "qv3-blade-" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(game->puzzlePieces[k]->getPosition(), places[k]);
    }
    EXPECT_EQ(piecesShown(), firstShown(0));
    EXPECT_EQ(game->puzzleCount, 0);
}

TEST_F(Puzzle, EachPuzzleSpinShowsOnePieceAndTheSixthPaysOnceThenANewPuzzleBegins)
{
    for (int piece = 1; piece <= 5; ++piece) {
        puzzleSpin();
        EXPECT_EQ(piecesShown(), firstShown(piece)) << "after spin " << piece;
        EXPECT_EQ(dialogs(), 0u);
    }
    // The sixth: the fly-in lands during the spin's presentation, before its end.
    queueWindow(puzzleWindow());
    // A total bet covers 50 lines, so a bet of 200 is a line bet of 4.
    const int64_t lineBet = data->getBet(game->betIndex) / 50;
    tapLayout(kSpinButton);
    // Read after the tap, when the bet has already been taken, so that the reward is the sole
    // difference left to check.
    const int64_t charged = data->getChips();
    ASSERT_TRUE(stepUntil([this] { return dialogs() == 1; }, 10.0));
    // The count has not moved, so the dialog came up while the spin was still being presented.
    EXPECT_EQ(log.count("onSpinOver"), spins);
    EXPECT_EQ(piecesShown(), firstShown(0));
    EXPECT_EQ(game->puzzleCount, 0);
    const PuzzleCompDialogEx* dialog = childrenOf<PuzzleCompDialogEx>(game)[0];
    const int64_t reward = dialog->reward;
    // The reward is the line bet times one more than the drawn multiple. At a line bet of 4 and a
    // multiple of 300 it is 4 * 301 = 1204, and dividing by 4 and taking 1 off gives 300 back.
    EXPECT_EQ(reward % lineBet, 0);
    EXPECT_GE(reward / lineBet - 1, 300);
    EXPECT_LE(reward / lineBet - 1, 899);
    EXPECT_EQ(data->getChips(), charged + reward);

    ASSERT_TRUE(stepUntil([this] { return dialogs() == 0; }, 6.0));
    // The chips were credited when the dialog appeared, so its going must not add them a second
    // time.
    EXPECT_EQ(data->getChips(), charged + reward);
    const auto adverts = host.named("showCBADs");
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_EQ(adverts[0].params["cb"].asString(), "Home Screen");
    EXPECT_EQ(game->title->chipsLabel->getTarget(), data->getChips());
    ASSERT_TRUE(stepUntil([this] { return log.count("onSpinOver") > spins; }, 6.0));
    ++spins;

    puzzleSpin();
    EXPECT_EQ(piecesShown(), firstShown(1));
}

TEST_F(Puzzle, TheRewardIsWorthTheLineBetOfTheSpinThatCompletedIt)
{
    // Level 5: the bets 50, 200, 300 and 400 (line bets 1, 4, 6 and 8).
    data = startPlayer({.xp = firstXpOf(5)});
    game = open<Game3>();
    // Sets the board one piece short and completes it. The same seed gives the same draws, so two
    // rewards differ just when their line bets do. Earlier dialogs may still be children, hence
    // the last one is read.
    auto complete = [this](long seed) {
        game->puzzleCount = 5;
        srand48(seed);
        game->_updatePuzzleInfo();
        return childrenOf<PuzzleCompDialogEx>(game).back()->reward;
    };
    // The scene opens on the bet of 400; two steps down reach 200, which is 4 a line.
    game->menuDecBet(nullptr);
    game->menuDecBet(nullptr);
    queueWindow(quietWindow());
    tapLayout(kSpinButton);
    ASSERT_EQ(game->stakedLineBet(), 4);
    // Back up to 400, or 8 a line, while the spin staked at 4 is still turning. The reward has to
    // keep to the 4.
    game->menuIncBet(nullptr);
    game->menuIncBet(nullptr);
    const int64_t changedMidSpin = complete(21);
    game->menuDecBet(nullptr);
    game->menuDecBet(nullptr);
    EXPECT_EQ(complete(21), changedMidSpin);
    EXPECT_EQ(changedMidSpin % 4, 0);
}

TEST_F(Puzzle, NineInTenRewardsTakeThreeToSixHundredLineBetsTheRestUpToNineHundred)
{
    // The dialog is made first, and its money rain draws first; the reward's own draws follow them.
    const std::size_t rainDraws = [] {
        testsupport::DrawReplay replay(1);
        engine::Retained<DollerLayer> rain(DollerLayer::create(false, 0.0f));
        const long next = lrand48();
        long value = replay.next();
        while (value != next && value != -1) {
            value = replay.next();
        }
        return replay.used() - 1;
    }();
    int upper = 0;
    const int completions = 200;
    for (int seed = 1; seed <= completions; ++seed) {
        // No srand48 is called in this loop, so the game's draws match the replay because the
        // replay's constructor seeds the generator too.
        testsupport::DrawReplay replay(seed);
        for (std::size_t draw = 0; draw < rainDraws; ++draw) {
            replay.next();
        }
        // The tier is drawn first, from 0 to 99. The ninety values up to 89 lead to 300 to 599,
        // the other ten to 300 to 899. Swapping the two draws in the game would break the
        // comparison for each seed.
        const long tier = replay.next(100);
        const int64_t drawn = 300 + (tier <= 89 ? replay.next(300) : replay.next(600));
        game->puzzleCount = 5;
        game->_updatePuzzleInfo();
        const int64_t multiple = childrenOf<PuzzleCompDialogEx>(game).back()->reward / game->stakedLineBet() - 1;
        ASSERT_EQ(multiple, drawn) << "seed " << seed << ", after " << rainDraws << " draws of the rain";
        ASSERT_GE(multiple, 300) << "seed " << seed;
        ASSERT_LE(multiple, 899) << "seed " << seed;
        upper += multiple >= 600 ? 1 : 0;
        // Removed unplayed, so that 200 dialogs do not pile up in the scene.
        game->removeChild(childrenOf<PuzzleCompDialogEx>(game).back());
    }
    // The top tenth draws from 300 to 899: about half of it lands at 600 or more.
    EXPECT_GT(upper, completions / 50);
    EXPECT_GT(upper, 0);
    EXPECT_LT(upper, completions / 10);
}

TEST_F(Puzzle, ACompletionEndsAutoPlayButNotFreeSpins)
{
    game->_changeSpinStatus(GameEx::kStatusAuto);
    game->puzzleCount = 5;
    game->_updatePuzzleInfo();
    EXPECT_EQ(game->spinStatus, GameEx::kStatusNormal);

    // Free spins were won already, so a completion must leave their status alone, unlike auto play
    // above.
    game->onFreeSpin(10);
    game->puzzleCount = 5;
    game->_updatePuzzleInfo();
    EXPECT_EQ(game->spinStatus, GameEx::kStatusFree);
    EXPECT_EQ(childrenTagged(game, GameEx::kInputBlockTag), 1u);
}

TEST_F(Puzzle, TheFlyInBlocksTouchesForItsFlightAndANewSceneStartsEmpty)
{
    game->onGetPuzzle({207.5f, 400.0f}, kPuzzleTarget);
    EXPECT_EQ(timesPlayed("icon_fly"), 1u);
    EXPECT_EQ(timesPlayed("lucky"), 1u);
    // Counted with the flying piece in the scene; once it has landed, the count must be one lower.
    const std::size_t withFlight = game->getChildrenCount();
    // One frame short of the 1.35 s flight the piece is still hidden; two frames on, it has
    // landed.
    stepSeconds(1.35 - kDt);
    EXPECT_EQ(piecesShown(), firstShown(0));
    headless::step(2);
    EXPECT_EQ(piecesShown(), firstShown(1));
    EXPECT_EQ(game->getChildrenCount(), withFlight - 1);

    game = open<Game3>();
    EXPECT_EQ(piecesShown(), firstShown(0));
    EXPECT_EQ(game->puzzleCount, 0);
}

}  // namespace

namespace {

// Keeps a list instead of the last value, so being told twice would show as a second entry.
class RewardWatch final : public PuzzleCompDialogDelegateEx {
public:
    void onDismiss(int64_t reward) override { rewards.push_back(reward); }
    std::vector<int64_t> rewards;
};

// The reward dialog on its own: the blade flies in and turns for 2 s, stretches into the amount, which grows
// for 1 s and stays 1 s more, and the dialog goes with the advert and its delegate told, 4.3 s in all.
TEST_F(Puzzle, TheRewardDialogTurnsTheBladeIntoTheAmountAndGoes)
{
    RewardWatch watch;
    PuzzleCompDialogEx* dialog = PuzzleCompDialogEx::create();
    // The watch lives on the stack and has to outlast the dialog's dismissal, which calls it.
    dialog->delegate = &watch;
    dialog->reward = 12345;
    game->addChild(dialog);
    const auto& parts = dialog->getChildren();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_NE(dynamic_cast<DialogModal*>(parts[0]), nullptr);
    EXPECT_EQ(parts[1], dialog->dimLayer);
    EXPECT_EQ(dialog->dimLayer->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<DollerLayer*>(parts[2]), nullptr);
    EXPECT_EQ(parts[3], dialog->blade);
    EXPECT_EQ(dialog->blade->getPosition(), kPuzzleTarget);
    // Cleared after the dialog is built, so the counts below start with show().
    clearAudio();
    host.clear();

    dialog->show();
    EXPECT_EQ(timesPlayed("sword"), 1u);
    // The extra frame puts this check just past the end of the fly-in. It carries over to the
    // later ones, which fall just after 1, 2, 2.3, 3.3 and 4.3 s.
    stepSeconds(0.5 + kDt);
    EXPECT_EQ(dialog->blade->getPosition(), engine::Vec2(480.0f, 320.0f));
    EXPECT_FLOAT_EQ(dialog->blade->getScale(), 1.1f);
    stepSeconds(0.5);
    EXPECT_EQ(dialog->dimLayer->getOpacity(), 100);
    EXPECT_EQ(timesPlayed("egg_dimiss"), 0u);
    stepSeconds(1.0);
    EXPECT_EQ(timesPlayed("egg_dimiss"), 1u) << "the turns end 2 s in";
    EXPECT_EQ(dialog->blade->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    const std::vector<engine::Label*> labels = childrenOf<engine::Label>(dialog);
    ASSERT_EQ(labels.size(), 1u);
    engine::Label* amount = labels[0];
    EXPECT_EQ(amount->getString(), "$12345");
    EXPECT_EQ(amount->getFontName(), "qv/fnt/fnt8.fnt");
    EXPECT_EQ(amount->getPosition(), engine::Vec2(480.0f, 320.0f));

    // The stretch takes 0.3 s, to ten times the height at plain width, and then the blade is
    // hidden, leaving the amount.
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(dialog->blade->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(dialog->blade->getScaleY(), 10.0f);
    EXPECT_FALSE(dialog->blade->isVisible());
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(amount->getScale(), 1.5f);
    EXPECT_EQ(amount->getOpacity(), 255);
    // At 3.3 s the amount is full size, but it still has its last second to stay, so the delegate
    // has heard nothing yet.
    EXPECT_TRUE(watch.rewards.empty());
    EXPECT_EQ(dialog->getParent(), game);

    // The dialog leaves its parent during the next second, which could destroy it. Holding it here
    // keeps the getParent check at the end valid.
    engine::Retained<PuzzleCompDialogEx> kept(dialog);
    stepSeconds(1.0);
    EXPECT_EQ(watch.rewards, std::vector<int64_t>{12345});
    EXPECT_EQ(timesPlayed("congrats"), 1u);
    const auto adverts = host.named("showCBADs");
    ASSERT_EQ(adverts.size(), 1u);
    EXPECT_EQ(adverts[0].params["cb"].asString(), "Home Screen");
    EXPECT_EQ(dialog->getParent(), nullptr);
}

}  // namespace
