/*
 * Checks how Util builds sprites and menu items from an image name, either through a loaded sprite
 * frame or from a file. The fixture registers a blank frame and no file under the same name, so
 * the size and the emptiness of a result tell which source was used. Taps are sent through a
 * running scene, so a handler is reached by way of the menu and not by a direct call.
 */
#include "Util.h"
#include "game/support/game_fixture.h"

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Color3B;
using engine::Size;
using engine::Vec2;

const char* const kButton = "qv/gfx/btn-spin.png";
const Color3B kWhite(255, 255, 255);
const Color3B kGrey(90, 90, 90);

class UtilSprites : public testsupport::GameTest {
protected:
    void SetUp() override
    {
        // The base goes first because it resets the engine; the frame and the scene have to be set
        // up on the engine that the test then uses.
        GameTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addBlankSpriteFrame(kButton, Size(40, 30));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        headless::step();
    }

    engine::Scene* scene = nullptr;
};

// A node whose member handler counts taps and keeps their senders.
class TapTarget : public engine::Node {
public:
    void onTap(engine::Ref* sender) { senders.push_back(sender); }
    std::vector<engine::Ref*> senders;
};

TEST_F(UtilSprites, TheFlagChoosesBetweenTheLoadedFrameAndAFile)
{
    engine::Sprite* fromFrame = Util::create(kButton, true);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_FALSE(fromFrame->isEmpty());
    // The same frame object as in the cache, not an equal copy.
    EXPECT_EQ(fromFrame->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kButton));
    EXPECT_EQ(fromFrame->getContentSize(), Size(40, 30));

    // No file of that name exists: the frame of the same name is not used.
    engine::Sprite* fromFile = Util::create(kButton, false);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_TRUE(fromFile->isEmpty());
    EXPECT_EQ(fromFile->getContentSize(), Size(0, 0));

    // Asking for a frame that is not loaded gives an empty sprite too, not null.
    EXPECT_TRUE(Util::create("qv/gfx/missing.png", true)->isEmpty());
}

TEST_F(UtilSprites, AMenuItemHasThreeImagesWithGreyPressedAndDisabledOnes)
{
    engine::MenuItemSprite* item = Util::cretaeMenuItem(kButton, nullptr, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    // The three images share one frame name, so the colour is what tells pressed and disabled from
    // normal.
    const struct {
        const char* what;
        engine::Node* image;
        Color3B colour;
    } images[] = {
        {"normal", item->getNormalImage(), kWhite},
        {"pressed", item->getSelectedImage(), kGrey},
        {"disabled", item->getDisabledImage(), kGrey},
    };
    for (const auto& image : images) {
        // The getters hand out plain nodes; the cast yields null for an image that is no sprite,
        // and the assertion then stops before it is used.
        auto* sprite = dynamic_cast<engine::Sprite*>(image.image);
        ASSERT_NE(sprite, nullptr) << image.what;
        EXPECT_EQ(sprite->getFrameName(), kButton) << image.what;
        EXPECT_EQ(sprite->getColor(), image.colour) << image.what;
    }
    // Pressed and disabled look alike but must be separate nodes.
    EXPECT_NE(item->getNormalImage(), item->getSelectedImage());
    EXPECT_NE(item->getSelectedImage(), item->getDisabledImage());
}

TEST_F(UtilSprites, ATappedItemCallsItsHandlerWithItselfAsSender)
{
    auto* target = engine::createWithInit<TapTarget>();
    scene->addChild(target);
    std::vector<engine::Ref*> callbackSenders;
    engine::MenuItemSprite* items[] = {
        Util::cretaeMenuItem(target, kButton, &TapTarget::onTap, true),
        Util::cretaeMenuItem(kButton, [&callbackSenders](engine::Ref* sender) { callbackSenders.push_back(sender); },
                             true),
    };
    items[0]->setPosition(Vec2(100, 100));
    items[1]->setPosition(Vec2(300, 100));
    scene->addChild(engine::Menu::create(items[0], items[1]));

    // Each tap is 10 and 5 units off its item's position, which lies inside a 40 x 30 item, half
    // of that being 20 and 15. The items stand 200 apart, so a tap cannot hit both.
    headless::tap(Vec2(110, 105));
    headless::tap(Vec2(290, 95));
    // Comparing the whole list checks the sender and also that the handler ran exactly once,
    // without the other item's tap.
    EXPECT_EQ(target->senders, std::vector<engine::Ref*>{items[0]});
    EXPECT_EQ(callbackSenders, std::vector<engine::Ref*>{items[1]});
}

TEST_F(UtilSprites, AnItemOfAMissingImageIsAValidEmptyItem)
{
    // Both sources are tried, since a missing frame and a missing file take different ways to the
    // same empty item.
    const bool fromFrame[] = {true, false};
    for (const bool frame : fromFrame) {
        engine::MenuItemSprite* item = Util::cretaeMenuItem("qv/gfx/missing.png", nullptr, frame);
        ASSERT_NE(item, nullptr) << frame;
        EXPECT_EQ(item->getContentSize(), Size(0, 0)) << frame;
        for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
            ASSERT_NE(image, nullptr) << frame;
            EXPECT_TRUE(static_cast<engine::Sprite*>(image)->isEmpty()) << frame;
        }
    }
}

}  // namespace
