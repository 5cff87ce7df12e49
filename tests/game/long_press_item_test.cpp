/*
 * These tests press, hold, slide and release a menu item that tells a long press from a tap, and
 * count what reaches its target. The fixture puts one such button on a running scene, with the
 * spin handlers of a small target node, and frames of 1/64 s let a hold be measured exactly.
 * Holding for one second reports once, and the release still taps unless the handler has disabled
 * the item. Sliding off, cancelling or letting go stops the count, and a new press starts from
 * zero.
 */
#include "game/support/game_fixture.h"
#include "utils/comp/CCMenuItemEx.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

const char* const kButtonImage = "qv/gfx/btn_spin_nor.png";
const Vec2 kOnButton(480, 100);
const Vec2 kOffButton(480, 400);

// Stands in for a machine scene: counts its taps and long presses, and can give up the button on a hold.
class SpinTarget : public engine::Node {
public:
    void menuSpinNor(engine::Ref* sender) { taps.push_back(sender); }
    void menuSpinLongTouch(engine::Ref* sender)
    {
        holds.push_back(sender);
        // Disabling happens inside the hold callback, while the finger is still down, so the
        // release that follows finds a disabled item.
        if (disableOnHold) {
            button->setEnabled(false);
            button->setVisible(false);
        }
    }

    std::vector<engine::Ref*> taps;
    std::vector<engine::Ref*> holds;
    bool disableOnHold = false;
    CCMenuItemEx* button = nullptr;
};

class LongPressItem : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(GAME_RESOURCE_ROOT);
        // Binary-exact frames: 64 of them make exactly one second of held time.
        headless::setFrameDt(1.0f / 64.0f);
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        target.reset(engine::createWithInit<SpinTarget>());
        scene->addChild(target.get());
        // A node can have only one parent, so the normal, selected and disabled pictures must be
        // three separate sprites.
        auto image = [] { return engine::Sprite::create(kButtonImage); };
        target->button = CCMenuItemEx::create(image(), image(), image(), target.get(), &SpinTarget::menuSpinNor,
                                              &SpinTarget::menuSpinLongTouch);
        target->button->setPosition(kOnButton);
        scene->addChild(engine::Menu::create(target->button));
        headless::step();
    }

    // The button has something on its schedule only while it is timing a hold, so an empty
    // schedule means that the count has ended.
    bool counting() const { return !headless::scheduledKeys(target->button).empty(); }

    engine::Retained<SpinTarget> target;
};

TEST_F(LongPressItem, AHoldOfOneSecondReportsOnceWithoutSenderAndTheReleaseStillTaps)
{
    headless::touchBegan(0, kOnButton);
    EXPECT_TRUE(target->button->isSelected());
    headless::step(63);
    EXPECT_TRUE(target->holds.empty()) << "held " << 63.0 / 64.0 << " s";
    headless::step();
    ASSERT_EQ(target->holds.size(), 1u) << "held exactly 1.0 s";
    // The hold handler is given a null sender, unlike the tap, which passes the button. A handler
    // must not use its sender without a check.
    EXPECT_EQ(target->holds.front(), nullptr);
    EXPECT_FALSE(counting());

    // Held on to two seconds: still the one report.
    headless::step(64);
    EXPECT_EQ(target->holds.size(), 1u);
    EXPECT_TRUE(target->taps.empty());

    headless::touchEnded(0, kOnButton);
    ASSERT_EQ(target->taps.size(), 1u);
    EXPECT_EQ(target->taps.front(), target->button);
    EXPECT_EQ(target->holds.size(), 1u);
}

TEST_F(LongPressItem, AHoldJustShortOfOneSecondIsATap)
{
    // At 1/100 s, 99 frames hold for 0.99 s. The 50 frames after the release would carry a timer
    // that was still running past one second.
    headless::setFrameDt(1.0f / 100.0f);
    headless::touchBegan(0, kOnButton);
    headless::step(99);
    headless::touchEnded(0, kOnButton);
    headless::step(50);
    EXPECT_TRUE(target->holds.empty());
    EXPECT_EQ(target->taps.size(), 1u);
    EXPECT_FALSE(counting());
}

TEST_F(LongPressItem, SlidingOffCancelsAndComingBackCountsFromZero)
{
    headless::touchBegan(0, kOnButton);
    headless::step(48);
    headless::touchMoved(0, kOffButton);
    EXPECT_FALSE(target->button->isSelected());
    headless::step();
    EXPECT_FALSE(counting());
    // With the 48 frames before the slide and the one just stepped, this makes 96, or 1.5 s. A
    // count that had gone on would have reported by now.
    headless::step(47);
    EXPECT_TRUE(target->holds.empty());

    headless::touchMoved(0, kOnButton);
    // 63 frames are 0.984 s, just short of a report. Had the earlier 48 been kept, the hold would
    // have come after 16.
    headless::step(63);
    EXPECT_TRUE(target->holds.empty()) << "the 0.75 s before sliding off do not count";
    headless::step();
    EXPECT_EQ(target->holds.size(), 1u);
}

TEST_F(LongPressItem, ANewPressCountsFromZero)
{
    headless::touchBegan(0, kOnButton);
    headless::step(48);
    headless::touchEnded(0, kOnButton);
    EXPECT_EQ(target->taps.size(), 1u);

    headless::touchBegan(0, kOnButton);
    headless::step(63);
    EXPECT_TRUE(target->holds.empty());
    headless::step();
    EXPECT_EQ(target->holds.size(), 1u);
}

TEST_F(LongPressItem, ACancelledTouchNeitherTapsNorHolds)
{
    headless::touchBegan(0, kOnButton);
    headless::step(32);
    headless::touchCancelled(0, kOnButton);
    // 32 + 64 frames are 1.5 s since the touch began, long enough for a count that survived the
    // cancel to show itself.
    headless::step(64);
    EXPECT_TRUE(target->holds.empty());
    EXPECT_TRUE(target->taps.empty());
    EXPECT_FALSE(counting());
}

TEST_F(LongPressItem, AHandlerThatDisablesTheItemOnTheHoldLeavesNoTap)
{
    target->disableOnHold = true;
    headless::touchBegan(0, kOnButton);
    // The 64th frame completes the second and runs the handler, so the item is already disabled
    // when the touch ends.
    headless::step(64);
    headless::touchEnded(0, kOnButton);
    EXPECT_EQ(target->holds.size(), 1u);
    EXPECT_TRUE(target->taps.empty());
}

TEST_F(LongPressItem, TheSpinButtonPictureLoads)
{
    EXPECT_FALSE(static_cast<engine::Sprite*>(target->button->getNormalImage())->isEmpty());
    EXPECT_EQ(target->button->getContentSize(), engine::Size(160, 160));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
