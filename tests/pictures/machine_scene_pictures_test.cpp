// Golden pictures of the eight machine scenes at rest: each scene a second after it opened (its reels still,
// its HUD and status bar built, its effects at a seeded moment), as the player first sees it.
#include "picture_stage.h"

#include "Game1.h"
#include "Game2.h"
#include "Game3.h"
#include "Game4.h"
#include "Game5.h"
#include "Game6.h"
#include "Game7.h"
#include "Game8.h"
#include "scenes/support/scene_stage.h"

#include <cstdlib>
#include <string>

namespace {

constexpr long kSeed = 1;
constexpr double kAtRest = 1.0;

class MachineScenePictures : public picture_test::OnScreen<scene_test::SceneStage> {
protected:
    void SetUp() override
    {
        OnScreen::SetUp();
        ASSERT_TRUE(openScreen(960, 640));
        engine::headless::setFrameDt(scene_test::kDt);
    }
};

template <class Game>
class RestingMachineScene : public MachineScenePictures {};
using AllGames = ::testing::Types<Game1, Game2, Game3, Game4, Game5, Game6, Game7, Game8>;
TYPED_TEST_SUITE(RestingMachineScene, AllGames);

TYPED_TEST(RestingMachineScene, ASecondAfterItOpened)
{
    srand48(kSeed);
    this->template open<TypeParam>();
    const std::string name = "game" + std::to_string(TypeParam::SceneRow::machineId) + "-rest";
    EXPECT_TRUE(this->matchesGolden(name, this->frameAfter(kAtRest)));
}

}  // namespace
