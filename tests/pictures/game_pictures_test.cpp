// Golden pictures of the pushed games and of machine 1's egg column, each at its start and at its result
// (with the congratulation dropped in and the money rain at a fixed moment of its seeded fall).
#include "picture_stage.h"

#include "Bonus2.h"
#include "Bonus3.h"
#include "CongratDialog.h"
#include "DoubleGame.h"
#include "Egg.h"
#include "MiGame1.h"
#include "game/support/bonus_stage.h"
#include "slots/slots1/SlotView.h"
#include "utils/comp/CCCardEx.h"

#include "engine/menu_item_sprite.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

// The congratulation has dropped in after 0.49 s and the amounts under it have finished counting up; the
// rain is at its height.
constexpr double kCongratulated = 1.5;
constexpr int kBetIndex = 2;

class GamePictures : public picture_test::OnScreen<testsupport::BonusStage> {
protected:
    void SetUp() override
    {
        OnScreen::SetUp();
        ASSERT_TRUE(openScreen(960, 640));
    }

    // Steps until the pushed game shows its congratulation; false when none comes within limit seconds.
    bool untilCongratulated(engine::Node* game, double limit)
    {
        return secondsUntil([game] { return find<CongratDialog>(game) != nullptr; }, limit) >= 0.0;
    }
};

TEST_F(GamePictures, DoubleUpDealtAndAfterTwoRightGuessesTaken)
{
    const Vec2 kTake(131, 368);
    const Vec2 kRed(197, 202);
    const Vec2 kBlack(775, 202);
    testsupport::DrawReplay replay(21);
    std::vector<long> colours;
    for (int i = 0; i < DoubleGame::kCardCount; ++i) {
        colours.push_back(replay.next(2));
    }
    engine::Scene* scene = DoubleGame::scene(500);
    push(scene);
    EXPECT_TRUE(matchesGolden("double-start", frameAfter(0.5)));

    for (int card = 0; card < 2; ++card) {
        headless::tap(colours[static_cast<std::size_t>(card)] == CCCardEx::kRed ? kRed : kBlack);
        ASSERT_GE(secondsUntil([scene] { return find<DoubleGame>(scene)->getChildByTag(100) == nullptr; }, 5.0), 0.0);
    }
    headless::tap(kTake);
    ASSERT_TRUE(untilCongratulated(scene, 1.0));
    EXPECT_EQ(find<DoubleGame>(scene)->getWin(), 2000);
    EXPECT_TRUE(matchesGolden("double-result", frameAfter(kCongratulated)));
}

TEST_F(GamePictures, PickABagLaidOutAndAfterItsThirdPick)
{
    srand48(22);
    engine::Scene* scene = Bonus2::scene(kBetIndex);
    push(scene);
    EXPECT_TRUE(matchesGolden("bonus2-start", frameAfter(0.25)));

    for (const Vec2& bag : {Vec2(155, 146), Vec2(479, 306), Vec2(803, 466)}) {
        headless::tap(bag);
        headless::step(8);
    }
    ASSERT_TRUE(untilCongratulated(scene, 1.0));
    EXPECT_TRUE(matchesGolden("bonus2-result", frameAfter(kCongratulated)));
}

TEST_F(GamePictures, LadderAtItsStartNumberAndAtTheEndOfItsClimb)
{
    const Vec2 kLower(567, 140);
    const Vec2 kHigher(797, 140);
    srand48(23);
    engine::Scene* scene = Bonus3::scene(kBetIndex);
    push(scene);
    Bonus3* game = find<Bonus3>(scene);
    EXPECT_TRUE(matchesGolden("bonus3-start", frameAfter(0.5)));

    // The player guesses towards the wider side of the number, as long as the game lets them.
    for (int guess = 0; guess <= game->getSteps(); ++guess) {
        headless::tap(game->getNumber() <= 5 ? kHigher : kLower);
        const auto decided = [&] {
            return find<CongratDialog>(scene) != nullptr || findAll<engine::MenuItemSprite>(game)[0]->isEnabled();
        };
        ASSERT_GE(secondsUntil(decided, 4.0), 0.0);
        if (find<CongratDialog>(scene) != nullptr) {
            break;
        }
    }
    ASSERT_NE(find<CongratDialog>(scene), nullptr);
    EXPECT_TRUE(matchesGolden("bonus3-result", frameAfter(kCongratulated)));
}

TEST_F(GamePictures, EggColumnFilledBesideMachineOneAndBreakingAnEgg)
{
    srand48(24);
    // As machine 1's scene builds it: the column with the background, the machine layer over it.
    MiGame1* column = MiGame1::create();
    below->addChild(column);
    below->addChild(vornhalt::slots1::SlotMachine::create());
    // Spins until three of the four slots beside the window hold an egg, on draws that get there in four.
    srand48(1);
    const auto visibleEggs = [column] {
        const std::vector<Egg>& eggs = column->getEggs();
        return std::count_if(eggs.begin(), eggs.end(), [](const Egg& egg) { return egg.slot <= 3; });
    };
    for (int spin = 0; spin < 8 && visibleEggs() < 3; ++spin) {
        column->updateBonus();
        stepSeconds(0.6);
    }
    ASSERT_EQ(visibleEggs(), 3);
    EXPECT_TRUE(matchesGolden("eggs-start", frameAfter(0.1)));

    // A bonus symbol in row 1 breaks the egg in slot 1: it swells and fades in 0.3 s.
    column->onBonus({SlotCell(1, 0)});
    EXPECT_TRUE(matchesGolden("eggs-result", frameAfter(0.15)));
}

}  // namespace
