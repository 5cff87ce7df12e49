// SlotReel: one reel column on screen. It clips its symbol items to the column's window, scrolls filler
// symbols while the machine spins, and stops on the result with a slide, a dip, a bounce and its sound.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/ReelGeometry.h"
#include "slots/common/Reel.h"
#include "slots/common/SlotItem.h"
#include "slots/common/SpinTimeline.h"
#include "slots/common/ViewTables.h"

#include "Util.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/gl_facade.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/render_command.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

#include <cstddef>
#include <vector>

namespace vornhalt::slots {

// The child of a reel's container that covers the window during a fire spin.
inline constexpr int kFireOverlayTag = 11;
// Double-height items draw over the cell above them; the fire overlay over every item.
inline constexpr int kDoubleHeightZ = 100;
inline constexpr int kFireOverlayZ = 1000;

template <MachineView V>
class SlotReel : public engine::Layer {
public:
    using Item = SlotItem<V>;
    using Symbol = typename Item::Symbol;

    static SlotReel* create() { return engine::createWithInit<SlotReel>(); }

    bool init() override
    {
        Layer::init();
        container = engine::Layer::create();
        addChild(container);
        for (int k = 0; k < kCellPositionCount; ++k) {
            ViewTables<V>::cellPositions[k] = cellPosition(k);
        }
        speed = kReelScrollStep;
        return true;
    }

    // The column shown before the first spin: four window cells drawn from the whole frame table (a
    // double-height id shows as the first symbol), and above them one symbol of the strip.
    void fill()
    {
        const int frameCount = static_cast<int>(ViewTables<V>::symbolFrames.size());
        for (int k = 0; k < kRowCount; ++k) {
            int id = kFirstSymbolId;
            if (frameCount > 0) {
                id = drawBelow(frameCount) + kFirstSymbolId;
            } else {
                engine::log(">> reel filled before its symbol frames, showing id 1");
            }
            if (isDoubleHeight<typename V::Math>(id)) {
                id = kFirstSymbolId;
            }
            placeItem(Item::create(Symbol(id, NORMAL)), ViewTables<V>::cellPositions[k], 0);
        }
        Item* top = Item::create(reel.genOneSymbol());
        placeItem(top, ViewTables<V>::cellPositions[kRowCount],
                  V::raisesFilledTopItem && top->isDoubleNode() ? kDoubleHeightZ : 0);
    }

    // Stops whatever runs on the reel, takes the experience labels off, and scrolls from the next frame.
    void start()
    {
        stopAllActions();
        for (Item* item : items) {
            item->stopAllActions();
            item->setScale(1.0f);
            item->removeAllChildrenWithCleanup(false);
        }
        scheduleUpdate();
    }

    // The step is per frame, whatever the frame's time.
    void update(float /*dt*/) override { moveTo(static_cast<float>(speed)); }

    // Moves every item down by step; an item whose centre falls below the window's bottom margin is replaced
    // by a strip symbol one cell above the highest item. Replacements join the list after the pass.
    void moveTo(float step)
    {
        std::vector<Item*> made;
        for (std::size_t i = 0; i < items.size();) {
            Item* item = items[i];
            const float x = item->getPositionX();
            const float y = item->getPositionY() - step;
            item->setPosition(x, y);
            if (y + kCellHeight >= kReelRestY) {
                ++i;
                continue;
            }
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            item->setVisible(false);
            item->removeFromParent();
            Item* replacement = Item::create(reel.genOneSymbol());
            replacement->setPosition(x, static_cast<float>(items.size() + 1) * kCellHeight + y);
            container->addChild(replacement, replacement->isDoubleNode() ? kDoubleHeightZ : 0);
            made.push_back(replacement);
        }
        items.insert(items.end(), made.begin(), made.end());
    }

    void stop() { unscheduleUpdate(); }

    // After delay: stop scrolling, bring in the result column, and drop the reel to its dip, up to its
    // bounce and back to its rest.
    void test(float delay)
    {
        const float x = getPositionX();
        stopAllActions();
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([this] { stop(); }),
            engine::CallFunc::create([this] { reset(); }), engine::MoveTo::create(kStopStepTime, {x, kReelDipY}),
            engine::MoveTo::create(kStopStepTime, {x, kReelBounceY}),
            engine::MoveTo::create(kStopStepTime, {x, kReelRestY})));
    }

    // Makes the result column above the highest item and slides it onto the cells, hides the cells covered
    // by a double-height symbol, slides the old items a window lower and away, and plays the stop sound.
    void reset()
    {
        if (items.empty()) {
            engine::log(">> reel %d has no items to stop on", column);
            return;
        }
        const engine::Vec2 top = items.back()->getPosition();
        std::vector<Item*> result;
        for (int i = 0; i <= kRowCount; ++i) {
            const int id = i < kRowCount ? window.rows[kRowCount - 1 - i].cells[column] : items.back()->getSymbol().id;
            Item* item = Item::create(Symbol(id, NORMAL));
            container->addChild(item, item->isDoubleNode() ? kDoubleHeightZ : 0);
            item->setPosition(top.x, top.y + kCellHeight * static_cast<float>(i + 1));
            const float cellY = cellPosition(i).y;
            item->runAction(
                engine::Sequence::create(engine::MoveTo::create(kResultSlideTime, {top.x, cellY}),
                                         engine::MoveTo::create(kStopStepTime, {top.x, cellY - kResultDipDepth}),
                                         engine::MoveTo::create(kStopStepTime, {top.x, cellY})));
            result.push_back(item);
        }
        engine::log(">> reel id:%d", column);
        for (const int row : reel.doubleRows) {
            engine::log("need hide index:%d", row);
            if (row >= 0 && row < kRowCount) {
                result[static_cast<std::size_t>(kRowCount - 1 - row)]->setVisible(false);
            }
        }
        for (std::size_t k = 0; k < items.size(); ++k) {
            Item* old = items[k];
            const float endY = kCellHeight * static_cast<float>(k) - kWindowHeight + cellPosition(0).y;
            old->runAction(engine::Sequence::create(
                engine::MoveTo::create(kResultSlideTime, {old->getPositionX(), endY}), engine::RemoveSelf::create()));
        }
        items = result;
        runAction(engine::Sequence::create(engine::DelayTime::create(kResultSlideTime),
                                           engine::CallFunc::create([this] { stopped(); })));
    }

    void stopped() { Util::playEffect(isContainScatter() ? "qv/sfx/scatter" : V::stopSound, false); }

    bool isContainScatter() const
    {
        for (int row = 0; row < kRowCount; ++row) {
            if (window.rows[row].cells[column] == V::scatterId) {
                return true;
            }
        }
        return false;
    }

    // The fire overlay slides in from above the window and covers it. The fire members are member templates:
    // only the machines with fire spins name their frames, and clang 14 compiles constrained members into every
    // explicit instantiation of the class.
    template <class Fire = V>
        requires Fire::hasFireSpin
    void fillWithFire()
    {
        engine::Sprite* fire = engine::Sprite::createWithSpriteFrameName(Fire::fireOverlayFrame);
        fire->setPosition(kColumnMiddle, kWindowHeight / 2.0f + kWindowHeight);
        container->addChild(fire, kFireOverlayZ, kFireOverlayTag);
        fire->runAction(engine::MoveBy::create(kFireOverlaySlideTime, {0.0f, -kWindowHeight}));
    }

    template <class Fire = V>
        requires Fire::hasFireSpin
    void unfillWithFire()
    {
        engine::Node* fire = container->getChildByTag(kFireOverlayTag);
        if (fire == nullptr) {
            return;
        }
        fire->runAction(engine::Sequence::create(engine::MoveBy::create(kFireOverlaySlideTime, {0.0f, -kWindowHeight}),
                                                 engine::RemoveSelf::create()));
    }

    // Null for an index outside the list.
    Item* getItem(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                              : nullptr;
    }

    // The centre of item index in the 960 x 640 layout.
    engine::Vec2 getItemPosition(int index) const
    {
        const Item* item = getItem(index);
        if (item == nullptr) {
            engine::log(">> reel %d has no item %d", column, index);
            return engine::Vec2::ZERO;
        }
        return convertToWorldSpace(item->getPosition()) - engine::Vec2(Util::offsetX(), Util::offsetY());
    }

    // Clips the children to the column's window at rest, in design units.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, std::uint32_t parentFlags) override
    {
        const engine::Rect clip = reelClipRect(getPositionX(), Util::offsetX(), Util::offsetY());
        beforeCommand.init(getGlobalZOrder(), [clip] {
            engine::gl::enableScissorTest();
            engine::Director::getInstance()->getOpenGLView()->setScissorInPoints(clip.origin.x, clip.origin.y,
                                                                                 clip.size.width, clip.size.height);
        });
        afterCommand.init(getGlobalZOrder(), [] { engine::gl::disableScissorTest(); });
        renderer->addCommand(&beforeCommand);
        Layer::visit(renderer, parentTransform, parentFlags);
        renderer->addCommand(&afterCommand);
    }

    // The items of the column, lowest first: window rows 3 to 0, then the one above the window. Not owned:
    // they are children of the container.
    std::vector<Item*> items;
    engine::Layer* container = nullptr;
    int speed = 0;
    Reel<typename V::Math> reel;
    _window window;
    int column = 0;
    engine::CustomCommand beforeCommand;
    engine::CustomCommand afterCommand;

private:
    // Symbol ids count from 1.
    static constexpr int kFirstSymbolId = 1;

    void placeItem(Item* item, const engine::Vec2& at, int z)
    {
        item->setPosition(at);
        container->addChild(item, z);
        items.push_back(item);
    }
};

}  // namespace vornhalt::slots
