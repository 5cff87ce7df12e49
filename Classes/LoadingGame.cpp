/*
 * Makes the loading scene of a machine, names the pictures to preload and finally fades to the
 * machine's scene. create picks the class by machine number and runs init; the inherited preload
 * then asks sfx and gfx for its lists and schedules onComplete once the pictures are counted. The
 * machine number fixed at construction decides both the picture list and the target scene.
 */
#include "LoadingGame.h"

#include "Game1.h"
#include "Game2.h"
#include "Game3.h"
#include "Game4.h"
#include "Game5.h"
#include "Game6.h"
#include "Game7.h"
#include "Game8.h"
#include "LoadingGameEx.h"
#include "SceneShape.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/transition.h"

#include <iterator>
#include <new>

namespace {

constexpr float kFadeTime = 0.5f;
// The machine with the blade puzzle, whose scene needs two more pictures.
constexpr int kPuzzleMachine = 3;
// From this machine on, part of a machine's resources comes in an asset pack installed before it opens.
constexpr int kFirstPackMachine = 3;

// The scene of machine n is entry n - 1.
using MachineSceneMaker = engine::Scene* (*)();
// The order must follow the machine numbers. onComplete takes its upper bound from the size of
// this table, so an entry added at the end is accepted there too.
constexpr MachineSceneMaker kMachineScenes[] = {&Game1::scene, &Game2::scene, &Game3::scene, &Game4::scene,
                                                &Game5::scene, &Game6::scene, &Game7::scene, &Game8::scene};

}  // namespace

engine::Scene* LoadingGame::scene(int machine)
{
    return sceneOf<LoadingGame>(machine);
}

LoadingGame* LoadingGame::allocateFor(int machine)
{
    if (machine >= kFirstPackMachine) {
        return new (std::nothrow) LoadingGameEx(machine);
    }
    return new (std::nothrow) LoadingGame(machine);
}

LoadingGame* LoadingGame::create(int machine)
{
    LoadingGame* layer = allocateFor(machine);
    if (layer == nullptr) {
        return nullptr;
    }
    layer->autorelease();
    // A virtual call: for machines 3 and up it runs LoadingGameEx::init, which adds the percentage
    // label.
    layer->init();
    return layer;
}

std::vector<std::string> LoadingGame::sfx()
{
    return {};
}

std::vector<std::string> LoadingGame::gfx()
{
    std::vector<std::string> pictures{
        "qv/gfx/img_game_panel.png",    "qv/gfx/btn_addbet.png",         "qv/gfx/btn_subbet.png",
        "qv/gfx/btn_boost.png",         "qv/gfx/btn_paytable.png",       "qv/gfx/btn_spin_nor.png",
        "qv/gfx/btn_spin_auto.png",     "qv/gfx/btn_spin_free.png",      "qv/gfx/btn_double.png",
        "qv/gfx/img_megawin.png",       "qv/gfx/img_levelup.png",        "qv/gfx/img_doublegame_bg.png",
        "qv/gfx/img_doubletimes.png",   "qv/gfx/img_doubletips.png",     "qv/gfx/img_doublewin_bg.png",
        "qv/gfx/img_doubletitle.png",   "qv/gfx/btn_takewin.png",        "qv/gfx/btn_tapblack.png",
        "qv/gfx/btn_tapred.png",        "qv/gfx/img_congrat_bg.png",
    };
    const std::string number = std::to_string(machine);
    // Machine 2 adds img_qv2_slots_bg.png and img_qv2_game_bg.png to the 20 shared pictures, 22 in
    // all; the puzzle machine reaches 24.
    pictures.push_back("qv/gfx/img_qv" + number + "_slots_bg.png");
    pictures.push_back("qv/gfx/img_qv" + number + "_game_bg.png");
    if (machine == kPuzzleMachine) {
        pictures.push_back("qv/gfx/qv3_migame_bg.png");
        pictures.push_back("qv/gfx/qv3-migame_blade.png");
    }
    return pictures;
}

void LoadingGame::onComplete(float)
{
    // Guards the table index below: machine 8 reads entry 7, while 0 and 9 stop here.
    if (machine < 1 || machine > static_cast<int>(std::size(kMachineScenes))) {
        engine::log("no avaliable game");
        return;
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeTime, kMachineScenes[machine - 1]()));
}
