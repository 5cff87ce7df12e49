/*
 * Fills the sprite frame, texture and font caches, the sound and message box recorders and the
 * event dispatcher, calls headless::reset() and checks what is left. The second half rewrites the
 * font file and starts a new scene, to show that the font is parsed again and that a touch queued
 * earlier does not arrive. The frame cache and dispatcher pointers are fetched before the reset
 * and used after it, so the test relies on both objects outliving it.
 */
#include "widget_test_support.h"

#include "engine/audio_engine.h"
#include "engine/audio_recorder.h"
#include "engine/bitmap_font_cache.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/message_box.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

namespace headless = engine::headless;

using ResetTest = enginetest::WidgetTest;

// What one test leaves in the process-wide caches, recorders and the dispatcher is gone after the reset, so
// the next test neither finds it nor is served a stale copy of a file it rewrote.
TEST_F(ResetTest, ResetEmptiesEveryCacheRecorderAndTheDispatcher)
{
    startScene();
    writePng("qv/fnt/digits.png", 16, 16);
    writeFile("qv/fnt/digits.fnt", "common lineHeight=20 base=16 scaleW=16 scaleH=16 pages=1\n"
                                   "page id=0 file=\"digits.png\"\n");
    writePng("qv/gfx/card.png", 4, 4);
    writeFile("qv/sfx/click.mp3", "ID3");
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addBlankSpriteFrame("blank.png", {8, 8});
    engine::Texture* card = engine::TextureCache::getInstance()->addImage("qv/gfx/card.png");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(engine::BitmapFontCache::getInstance()->getFont("qv/fnt/digits.fnt"), nullptr);
    engine::AudioEngine::getInstance()->playEffect("qv/sfx/click.mp3");
    engine::showMessageBox("text", "title");
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(engine::EventListenerTouchOneByOne::create(), -5);
    // No frame is stepped between this call and the reset, so the touch is still waiting when the
    // reset comes.
    dispatcher->queueTouch(engine::EventTouch::Phase::Began, 0, {1, 1});

    headless::reset();
    // Set again so that the relative font path below resolves against this test's own files.
    engine::FileUtils::getInstance()->setResourceRoot(resources.path());
    EXPECT_EQ(frames->getSpriteFrameByName("blank.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(fullPath("qv/gfx/card.png")), nullptr);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->getRecorder()->getCalls().empty());
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    EXPECT_TRUE(dispatcher->getListeners().empty());

    // Rewritten files are read afresh.
    writeFile("qv/fnt/digits.fnt", "common lineHeight=30 base=16 scaleW=16 scaleH=16 pages=1\n"
                                   "page id=0 file=\"digits.png\"\n");
    // Same path as before the reset: a font still held by the cache would report the old line
    // height of 20.
    engine::BitmapFont* font = engine::BitmapFontCache::getInstance()->getFont("qv/fnt/digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight(), 30.0f);

    int began = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression, as the result is true from the first call
    // on.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++began > 0; };
    dispatcher->addEventListenerWithFixedPriority(listener, -5);
    startScene();
    EXPECT_EQ(began, 0) << "the touch queued before the reset is not delivered";
}

}  // namespace
