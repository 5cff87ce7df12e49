// The stage of the machine scene tests: a fresh headless engine with the stand-in resources and a player
// with chosen balances, a machine scene (or the scripted scene) running on a 960 x 640 screen, taps at
// layout points, and what was played, sent and drawn.
#pragma once

#include "game/support/game_fixture.h"

#include "SceneShape.h"

#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/testing/headless.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scene_test {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr engine::Vec2 kSpinButton{867.5f, 92.5f};
inline constexpr engine::Vec2 kDoubleButton{919.5f, 215.5f};
inline constexpr engine::Vec2 kAddBetButton{524.5f, 52.0f};
inline constexpr engine::Vec2 kSubBetButton{280.5f, 52.0f};

// A window of 4 rows (row 0 at the top) of 5 symbol ids.
using Rows = std::array<std::array<int, 5>, 4>;

// The player's balances at the start of a test.
struct Player {
    int64_t chips = 1000000;
    int64_t gems = 100;
    int64_t xp = 0;
    int64_t puzzleWild = 0;
    int64_t puzzleMiddle = 0;
};

// The first experience of a level (levels 1 to 8 and 22 to 33): level 2 starts at 80, level 27 at 650000.
int64_t firstXpOf(int level);

engine::Vec2 onScreen(const engine::Vec2& layoutPoint);
void tapLayout(const engine::Vec2& layoutPoint);
// A press held for this many frames, then let go.
void holdLayout(const engine::Vec2& layoutPoint, int frames);

int framesOf(double seconds);
void stepSeconds(double seconds);
bool stepUntil(const std::function<bool()>& condition, double seconds);

// The effect names (without folder and extension) played since the last clear.
std::vector<std::string> effectsPlayed();
std::size_t timesPlayed(const std::string& effect);
void clearAudio();
// The image files drawn in the last frame whose name ends with this text.
std::size_t timesDrawn(const std::string& image);

// The log lines that tell of a resource that could not be found or read.
std::vector<std::string> resourceErrors(const std::vector<std::string>& lines);

// The children of node of type T, in child order.
template <class T>
std::vector<T*> childrenOf(const engine::Node* node)
{
    std::vector<T*> found;
    for (engine::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}
std::size_t childrenTagged(const engine::Node* node, int tag);

class SceneStage : public testsupport::GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new process whose player has these balances; nothing runs yet.
    DataCenter* startPlayer(const Player& player);

    // Runs the layer as the machine scenes are run (the standard scene shape) and steps into it.
    template <class Layer>
    Layer* show(Layer* layer)
    {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = wrapInScene(layer);
        if (director->getRunningScene() == nullptr) {
            director->runWithScene(scene);
        } else {
            director->replaceScene(scene);
        }
        engine::headless::step();
        return layer;
    }
    template <class Game>
    Game* open()
    {
        return show(Game::create());
    }

    std::size_t messagesNamed(const std::string& name) const { return host.named(name).size(); }
};

}  // namespace scene_test
