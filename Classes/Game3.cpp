#include "Game3.h"

#include "DialogModal.h"
#include "PuzzleCompDialogEx.h"
#include "Title.h"
#include "slots/common/RandomDraw.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/log.h"
#include "engine/sprite_batch_node.h"
#include "engine/sprite_frame_cache.h"

#include <string>

template class MachineScene<Game3, Game3Row>;

namespace {

using vornhalt::slots::drawBelow;

constexpr engine::Vec2 kBoardAt{70.5f, 338.0f};
constexpr engine::Vec2 kPieceAt[Game3::kPieces] = {{69.0f, 491.5f}, {69.0f, 470.0f}, {73.0f, 450.5f},
                                                   {70.0f, 421.0f}, {70.0f, 380.5f}, {70.0f, 335.5f}};
constexpr std::size_t kPieceBatchCapacity = 29;
constexpr const char* kBladeImage = "qv/gfx/qv3-migame_blade.png";
constexpr engine::Vec2 kCentre{480.0f, 320.0f};

// The reward multiplier m of a completed puzzle; the reward is the line bet x (m + 1). Nine in ten
// completions draw from 300 to 599, the others from 300 to 899.
int64_t drawRewardMultiple()
{
    const int r = drawBelow(100);
    if (r <= 89) {
        return 300 + drawBelow(300);
    }
    return 300 + drawBelow(600);
}

}  // namespace

void Game3::_setupFeature()
{
    engine::Sprite* board = Util::create("qv/gfx/qv3_migame_bg.png", false);
    board->setPosition(kBoardAt);
    addChild(board);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("qv/gfx/qv3-mis.plist");
    engine::SpriteBatchNode* pieces = engine::SpriteBatchNode::create("qv/gfx/qv3-mis.pvr.ccz", kPieceBatchCapacity);
    addChild(pieces);
    for (int k = 1; k <= kPieces; ++k) {
        engine::Sprite* piece = Util::create("qv3-blade-" + std::to_string(k) + ".png", true);
        piece->setPosition(kPieceAt[k - 1]);
        pieces->addChild(piece);
        piece->setVisible(false);
        puzzlePieces.push_back(piece);
    }
    puzzleCount = 0;
}

// 1.35 s: the blade jumps to the centre, pauses and flies to the board, taking every touch meanwhile. The
// machine waits for it before it ends the spin.
void Game3::onGetPuzzle(engine::Vec2 from, engine::Vec2 to)
{
    Util::playEffect("qv/sfx/icon_fly", false);
    Util::playEffect("qv/sfx/lucky", false);
    engine::Sprite* blade = Util::create(kBladeImage, false);
    engine::Layer* flight = engine::Layer::create();
    addChild(flight);
    flight->addChild(DialogModal::create());
    flight->addChild(blade);
    blade->setPosition(from);
    blade->setScale(0.5f);
    blade->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.1f, kCentre), engine::ScaleTo::create(0.15f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
        engine::DelayTime::create(0.5f),
        engine::Spawn::create(engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, to)),
                              engine::ScaleTo::create(0.5f, 0.3f)),
        engine::CallFunc::create([this] { _updatePuzzleInfo(); }),
        engine::CallFunc::create([flight] { flight->removeFromParentAndCleanup(true); })));
}

void Game3::_updatePuzzleInfo()
{
    if (puzzleCount < kPieces) {
        puzzlePieces[static_cast<std::size_t>(puzzleCount)]->setVisible(true);
    }
    ++puzzleCount;
    if (puzzleCount == kPieces) {
        _completePuzzle();
    }
}

// An auto sequence ends with this spin; free spins go on to their own end. The reward is valued at the
// line bet of the spin whose piece completed the puzzle, and credited now.
void Game3::_completePuzzle()
{
    puzzleCount = 0;
    if (spinStatus == kStatusAuto) {
        _changeSpinStatus(kStatusNormal);
    }
    for (engine::Sprite* piece : puzzlePieces) {
        piece->setVisible(false);
    }
    PuzzleCompDialogEx* dialog = PuzzleCompDialogEx::create();
    dialog->delegate = this;
    dialog->reward = stakedLineBet() * (drawRewardMultiple() + 1);
    dataCenter->addChips(dialog->reward);
    engine::log(">> puzzle complete, reward:%lld", static_cast<long long>(dialog->reward));
    addChild(dialog);
    dialog->show();
}

void Game3::onDismiss(int64_t)
{
    title->updateChipsAndGems();
}
