/*
 * Plays a four-picture animation on a sprite and checks which picture shows after a given number
 * of loop steps. The set-up fixes the frame time and registers the pictures by name, which the
 * sprite and the animation then use to find them. The tests run an action, step the headless loop
 * and compare frame names, so the results depend on step counts and not on the clock.
 */
#include "widget_test_support.h"

#include "engine/actions_composite.h"
#include "engine/animate.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

namespace {

using engine::Size;
namespace headless = engine::headless;

class AnimateTest : public enginetest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // 1/64 has an exact binary form, so added steps land exactly on the 1/16 s borders between
        // pictures and rounding cannot move a change by a frame.
        headless::setFrameDt(1.0f / 64.0f);
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* name : {"base.png", "cicle0.png", "cicle1.png", "cicle2.png", "cicle3.png"}) {
            frames->addBlankSpriteFrame(name, Size(10, 10));
        }
        scene = startScene();
        sprite = engine::Sprite::createWithSpriteFrameName("base.png");
        scene->addChild(sprite);
    }

    // Four frames of 1/16 s: four frames of the loop each.
    engine::Animation* circles()
    {
        engine::Animation* animation = engine::Animation::create();
        for (int i = 0; i < 4; ++i) {
            animation->addSpriteFrameWithName("cicle" + std::to_string(i) + ".png");
        }
        animation->setDelayPerUnit(1.0f / 16.0f);
        return animation;
    }

    // The frame shown after each of the next `frames` frames of the loop.
    std::vector<std::string> shownOver(int frames)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            headless::step();
            shown.push_back(sprite->getFrameName());
        }
        return shown;
    }

    engine::Scene* scene = nullptr;
    engine::Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FrameIOfNShowsFromIOverNAndTheLastOneAtTheEnd)
{
    engine::Animation* animation = circles();
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.25f);
    sprite->runAction(engine::Animate::create(animation));
    EXPECT_EQ(sprite->getFrameName(), "base.png");

    // After step k the time is k/64 s, so the picture is k/4 rounded down: steps 1 to 3 give 0, 4
    // to 7 give 1. Step 16 would give 4 and is held at picture 3, which also stays after the
    // action has gone.
    const std::vector<std::string> expected{
        "cicle0.png", "cicle0.png", "cicle0.png", "cicle1.png", "cicle1.png", "cicle1.png", "cicle1.png",
        "cicle2.png", "cicle2.png", "cicle2.png", "cicle2.png", "cicle3.png", "cicle3.png", "cicle3.png",
        "cicle3.png", "cicle3.png", "cicle3.png"};
    EXPECT_EQ(shownOver(17), expected);
    EXPECT_EQ(headless::runningActionCount(sprite), 0u);
}

TEST_F(AnimateTest, RepeatedForeverItStartsOverAtTheFirstFrame)
{
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(circles())));
    const auto shown = shownOver(20);
    // Index 15 is step 16, the end of the first round. Step 17 is 1/64 s into the second, and step
    // 20 is 4/64 s into it, where picture 1 begins.
    EXPECT_EQ(shown[15], "cicle3.png");
    EXPECT_EQ(shown[16], "cicle0.png");
    EXPECT_EQ(shown[19], "cicle1.png");
}

TEST_F(AnimateTest, TheOriginalFrameComesBackWhenAsked)
{
    const struct {
        const char* what;
        bool restore;
        int framesBeforeStop;
        std::string afterStop;
    } cases[] = {
        {"finished, restoring", true, 16, "base.png"},
        {"stopped early, restoring", true, 5, "base.png"},
        {"finished, keeping the last", false, 16, "cicle3.png"},
        {"stopped early, keeping the current", false, 5, "cicle1.png"},
    };
    for (const auto& c : cases) {
        // A case before this one can leave another picture on the sprite, and restoring brings
        // back whatever was there at the start.
        sprite->setSpriteFrame("base.png");
        engine::Animation* animation = circles();
        animation->setRestoreOriginalFrame(c.restore);
        sprite->runAction(engine::Animate::create(animation));
        headless::step(c.framesBeforeStop);
        sprite->stopAllActions();
        EXPECT_EQ(sprite->getFrameName(), c.afterStop) << c.what;
        EXPECT_EQ(sprite->getContentSize(), Size(10, 10)) << c.what;
    }
}

TEST_F(AnimateTest, MissingFramesAndNonSpriteTargetsAreLoggedNoOps)
{
    engine::Animation* animation = circles();
    logLines.clear();
    animation->addSpriteFrameWithName("absent.png");
    animation->addSpriteFrame(nullptr);
    EXPECT_EQ(animation->getFrames().size(), 4u);
    EXPECT_EQ(logLines.size(), 2u);

    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    logLines.clear();
    plain->runAction(engine::Animate::create(animation));
    // Twenty steps outlast the 16 the animation needs, so a complaint repeated per step would show
    // up in the count.
    headless::step(20);
    EXPECT_EQ(linesContaining("not a sprite"), 1u);
    EXPECT_EQ(headless::runningActionCount(plain), 0u);
    EXPECT_EQ(engine::Animate::create(nullptr), nullptr);
}

}  // namespace
