// Machine 3's blade puzzle: one piece per spin showing the puzzle symbol, across spins and puzzles; the sixth
// piece hides the board, pays the reward once (valued at the staked line bet, credited when drawn) and
// shows it; auto play ends there, free spins go on; a new scene starts with an empty board.
#include "scenes/support/machine_windows.h"
#include "scenes/support/scene_stage.h"

#include "Game3.h"
#include "PuzzleCompDialogEx.h"
#include "Title.h"
#include "utils/comp/CCBMFontEx.h"
#include "slots/FlyTargets.h"

#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scene_test;
namespace headless = engine::headless;
using V = ViewOfGame<Game3>;

Rows puzzleWindow()
{
    Rows rows = quietWindow();
    // Two cells tall: it covers row 1 as well.
    rows[2][1] = V::puzzleId;
    return rows;
}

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
        queueWindow(puzzleWindow());
        tapLayout(kSpinButton);
        ASSERT_TRUE(stepUntil([this] { return log.count("onSpinOver") > spins; }, 12.0));
        ++spins;
    }

    DataCenter* data = nullptr;
    Game3* game = nullptr;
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
    const int64_t lineBet = data->getBet(game->betIndex) / 50;
    tapLayout(kSpinButton);
    const int64_t charged = data->getChips();
    ASSERT_TRUE(stepUntil([this] { return dialogs() == 1; }, 10.0));
    EXPECT_EQ(log.count("onSpinOver"), spins);
    EXPECT_EQ(piecesShown(), firstShown(0));
    EXPECT_EQ(game->puzzleCount, 0);
    const PuzzleCompDialogEx* dialog = childrenOf<PuzzleCompDialogEx>(game)[0];
    const int64_t reward = dialog->reward;
    EXPECT_EQ(reward % lineBet, 0);
    EXPECT_GE(reward / lineBet - 1, 300);
    EXPECT_LE(reward / lineBet - 1, 899);
    EXPECT_EQ(data->getChips(), charged + reward);

    ASSERT_TRUE(stepUntil([this] { return dialogs() == 0; }, 6.0));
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
    auto complete = [this](long seed) {
        game->puzzleCount = 5;
        srand48(seed);
        game->_updatePuzzleInfo();
        return childrenOf<PuzzleCompDialogEx>(game).back()->reward;
    };
    game->menuDecBet(nullptr);
    game->menuDecBet(nullptr);
    queueWindow(quietWindow());
    tapLayout(kSpinButton);
    ASSERT_EQ(game->stakedLineBet(), 4);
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
    int upper = 0;
    const int completions = 200;
    for (int seed = 1; seed <= completions; ++seed) {
        game->puzzleCount = 5;
        srand48(seed);
        game->_updatePuzzleInfo();
        const int64_t multiple = childrenOf<PuzzleCompDialogEx>(game).back()->reward / game->stakedLineBet() - 1;
        ASSERT_GE(multiple, 300) << "seed " << seed;
        ASSERT_LE(multiple, 899) << "seed " << seed;
        upper += multiple >= 600 ? 1 : 0;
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
    const std::size_t withFlight = game->getChildrenCount();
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
