/*
 * Checks the symbol items of eight slot machines, first on their own and then on a machine's
 * reels. A hand-written table holds the expected frame, anchor, height and experience id for the
 * symbols, and the first test compares freshly created items with it. The later tests change the
 * experience value, take resources away, and put experience items onto reels to see what a bonus
 * change and a reel start do to them. Where a test creates items, it adds the machine first.
 */
#include "machine_test_support.h"

#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/sprite_frame_cache.h"

#include <filesystem>
#include <map>

namespace {

using namespace view_test;
using engine::Vec2;

// What one machine's symbols should look like. The anchor is chosen in order: an entry in anchors,
// else (0.5, 0.25) for an id in doubleHeight, else the centre. Machine 4 lists id 7 in both, so
// that symbol is tall but anchored at (0.48, 0.25).
struct ItemRules {
    int machine;
    int expId;
    std::vector<int> doubleHeight;
    std::map<int, Vec2> anchors;  // the ones that are neither the centre nor the double-height anchor
    std::map<int, std::string> frames;
};

// Ids 1 to 8 are named by their number and the specials follow from 9, so the order of the list
// decides their ids. For machine 1, "exp" stands at index 1 and gets id 10 with the frame
// qv1-exp.png; expId in the table must agree with that.
std::map<int, std::string> framesOf(int machine, const std::vector<std::string>& specials)
{
    std::map<int, std::string> frames;
    const std::string prefix = "qv" + std::to_string(machine) + "-";
    for (int id = 1; id <= 8; ++id) {
        frames[id] = prefix + std::to_string(id) + ".png";
    }
    for (std::size_t i = 0; i < specials.size(); ++i) {
        frames[9 + static_cast<int>(i)] = prefix + specials[i] + ".png";
    }
    return frames;
}

const std::vector<ItemRules>& itemRules()
{
    static const std::vector<ItemRules> rules = {
        {1, 10, {11}, {{3, {0.4f, 0.5f}}, {4, {0.4f, 0.5f}}}, framesOf(1, {"fst", "exp", "wild", "scatter", "egg"})},
        {2, 10, {8}, {{11, {0.52f, 0.5f}}}, framesOf(2, {"fst", "exp", "wild", "scatter", "bonus"})},
        {3, 9, {8, 10, 13}, {}, framesOf(3, {"exp", "wild", "scatter", "bonus", "puzzle"})},
        {4, 9, {2, 7, 10}, {{7, {0.48f, 0.25f}}, {8, {0.5f, 0.35f}}, {3, {0.46f, 0.5f}}},
         framesOf(4, {"exp", "wild", "scatter", "bonus"})},
        {5, 11, {2, 3, 4}, {}, framesOf(5, {"9", "10", "exp", "wild", "scatter", "bonus"})},
        {6, 11, {2, 8}, {}, framesOf(6, {"9", "10", "exp", "wild", "scatter", "bonus"})},
        {7, 9, {7, 8}, {{9, {0.5f, 0.4f}}, {1, {0.42f, 0.5f}}, {3, {0.55f, 0.5f}}, {5, {0.5f, 0.4f}}},
         framesOf(7, {"exp", "wild", "scatter", "bonus"})},
        {8, 9, {7, 8}, {{9, {0.5f, 0.4f}}, {6, {0.48f, 0.42f}}}, framesOf(8, {"exp", "wild", "scatter", "bonus"})},
    };
    return rules;
}

// Adds nothing to the stage; it only gives these tests a suite name of their own.
class SymbolItems : public MachineStage {};

TEST_F(SymbolItems, EachIdShowsItsFrameWithItsAnchorHeightAndLabel)
{
    DataCenter::sharedCenter()->setExpBonus(50);
    // The value set and the value read back differ: 50 gives 5. The labels checked below show 50,
    // ten times what is read back.
    ASSERT_EQ(DataCenter::sharedCenter()->getExpBonus(), 5);
    for (const ItemRules& rules : itemRules()) {
        // The machine number is only known at run time, so withView calls the lambda with the
        // matching view type as V. An ASSERT inside returns from the lambda alone, so the loop
        // still goes on to the next machine.
        withView(rules.machine, [&]<class V>() {
            this->addMachine<V>();
            EXPECT_EQ(slots::ViewTables<V>::symbolFrames, rules.frames) << "machine " << rules.machine;
            for (const auto& [id, frame] : rules.frames) {
                const std::string where = "machine " + std::to_string(rules.machine) + " id " + std::to_string(id);
                auto* item = slots::SlotItem<V>::create(slots::Symbol<typename V::Math>(id, slots::NORMAL));
                EXPECT_EQ(item->getFrameName(), frame) << where;
                EXPECT_FALSE(item->isEmpty()) << where;
                EXPECT_EQ(item->getSymbol().id, id) << where;
                EXPECT_FALSE(item->isBatchNode()) << where;
                const bool tall = std::find(rules.doubleHeight.begin(), rules.doubleHeight.end(), id) !=
                                  rules.doubleHeight.end();
                EXPECT_EQ(item->isDoubleNode(), tall) << where;
                const auto fixed = rules.anchors.find(id);
                const Vec2 anchor = fixed != rules.anchors.end() ? fixed->second
                                    : tall                       ? Vec2(0.5f, 0.25f)
                                                                 : Vec2(0.5f, 0.5f);
                EXPECT_EQ(item->getAnchorPoint(), anchor) << where;
                // Only the experience symbol carries a child and is scaled down; the other ids end
                // their checks here.
                if (id != rules.expId) {
                    EXPECT_EQ(item->getChildrenCount(), 0u) << where;
                    EXPECT_EQ(item->getScale(), 1.0f) << where;
                    continue;
                }
                EXPECT_EQ(item->getScale(), 0.9f) << where;
                ASSERT_EQ(item->getChildrenCount(), 1u) << where;
                auto* label = dynamic_cast<engine::Label*>(item->getChildByTag(10));
                ASSERT_NE(label, nullptr) << where;
                EXPECT_EQ(label->getString(), "50") << where;
                EXPECT_EQ(label->getFontName(), "qv/fnt/fnt12.fnt") << where;
                const engine::Size size = item->getContentSize();
                // The label sits relative to the item's own content size, so the expected point
                // follows the size of the machine's frame.
                EXPECT_EQ(label->getPosition(), Vec2(size.width * 0.5f, size.height * 0.67f)) << where;
            }
        });
    }
}

struct ExperienceCase {
    std::vector<int64_t> updates;
    std::string shown;
};

// Each row applies its updates in turn to one item, and only the last may show: 3 then 7 gives 70,
// neither 30 nor 100. Five thousand million does not fit in 32 bits, and the last row goes from a
// long text to a shorter one.
const ExperienceCase kExperienceCases[] = {
    {{0}, "0"},
    {{25}, "250"},
    {{3, 7}, "70"},
    {{5000000000LL}, "50000000000"},
    {{100000, 30, 12}, "120"},
};

TEST_F(SymbolItems, TheExperienceLabelIsReplacedAndShowsTenTimesTheValueIn64Bits)
{
    using V = slots4::ViewTraits;
    this->addMachine<V>();
    for (const ExperienceCase& row : kExperienceCases) {
        auto* item = slots::SlotItem<V>::create(slots::Symbol<V::Math>(V::expId, slots::NORMAL));
        for (const int64_t value : row.updates) {
            item->updateExp(value);
        }
        // The item already has a label when it is created, so a count above one would mean that an
        // update added a label instead of replacing it.
        ASSERT_EQ(item->getChildrenCount(), 1u) << row.shown;
        EXPECT_EQ(static_cast<engine::Label*>(item->getChildByTag(10))->getString(), row.shown);
    }
}

TEST_F(SymbolItems, AnIdWithoutAFrameGivesAnEmptyItemAndLeavesTheTableAlone)
{
    using V = slots7::ViewTraits;
    this->addMachine<V>();
    // The size is taken before the lookup because operator[] on a map inserts a missing key;
    // asking for id 40 must not add an entry to the table shared by all items of this view.
    const std::size_t entries = slots::ViewTables<V>::symbolFrames.size();
    this->log.lines.clear();
    auto* unknown = slots::SlotItem<V>::create(slots::Symbol<V::Math>(40, slots::NORMAL));
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->isEmpty());
    EXPECT_EQ(slots::ViewTables<V>::symbolFrames.size(), entries);
    EXPECT_EQ(this->log.startingWith(">> no symbol frame for id 40").size(), 1u);

    // The second way to an empty item: id 3 is still in the table, but the cache no longer holds
    // its frame. The item must still keep its symbol id.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    auto* unloaded = slots::SlotItem<V>::create(slots::Symbol<V::Math>(3, slots::NORMAL));
    ASSERT_NE(unloaded, nullptr);
    EXPECT_TRUE(unloaded->isEmpty());
    EXPECT_EQ(unloaded->getSymbol().id, 3);
}

TEST_F(SymbolItems, AMachineWithoutItsBackgroundImageSetsUpWithoutIt)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("reels_missing_bg_" + std::to_string(::getpid()));
    fs::create_directories(root / "qv/gfx");
    fs::create_directories(root / "qv/fnt");
    // Only the atlases are copied, so the background is the image that setup reports as skipped.
    // The folders must exist before this loop, as copy_file does not create them.
    for (const char* file : {"qv/gfx/cicle.plist", "qv/gfx/cicle.png", "qv/gfx/qv1.plist", "qv/gfx/qv1.png"}) {
        fs::copy_file(fs::path(GAME_RESOURCE_ROOT) / file, root / file);
    }
    engine::FileUtils::getInstance()->setResourceRoot(root.string());
    this->log.lines.clear();
    auto* machine = this->addMachine<slots1::ViewTraits>();
    EXPECT_EQ(this->log.startingWith(">> no machine background qv/gfx/img_qv1_slots_bg.png, skipped").size(), 1u);
    // The five reels and the animate layer only.
    EXPECT_EQ(machine->getChildrenCount(), 6u);
    // The machine must also be able to play: the spin has to start and end within 720 frames.
    EXPECT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    EXPECT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onSpinOver").empty(); }, 60 * 12));
    // The checks above are EXPECTs, which do not return, so the folder is removed after a failed
    // check too. The error code keeps a failed removal from throwing.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

template <class V>
class ExperienceOnTheReels : public MachineStage {};
TYPED_TEST_SUITE(ExperienceOnTheReels, AllViews, ViewName);

// Puts an experience item in place of item k of a reel.
template <class V>
slots::SlotItem<V>* placeExperience(slots::SlotReel<V>* reel, int k)
{
    auto* item = slots::SlotItem<V>::create(slots::Symbol<typename V::Math>(V::expId, slots::NORMAL));
    // The position is read before the old item leaves the tree. Both the reel's items slot and the
    // container's child are exchanged, so that the reel and the scene hold the same item.
    item->setPosition(reel->items[static_cast<std::size_t>(k)]->getPosition());
    reel->items[static_cast<std::size_t>(k)]->removeFromParent();
    reel->items[static_cast<std::size_t>(k)] = item;
    reel->container->addChild(item);
    return item;
}

TYPED_TEST(ExperienceOnTheReels, TheBetChangeRelabelsTheWindowsExperienceSymbols)
{
    using V = TypeParam;
    // The fixture depends on the type parameter, so the compiler needs the word template to read
    // addMachine<V> as a template call.
    auto* machine = this->template addMachine<V>();
    auto* inWindow = placeExperience(machine->reels[1], 2);
    auto* above = placeExperience(machine->reels[3], 4);
    DataCenter::sharedCenter()->setExpBonus(1000);
    // The new bonus reaches item 2, which goes to 10000, while item 4 lies above the window and
    // keeps the 50 it was created with.
    machine->updateExp();
    EXPECT_EQ(static_cast<engine::Label*>(inWindow->getChildByTag(10))->getString(), "10000");
    EXPECT_EQ(static_cast<engine::Label*>(above->getChildByTag(10))->getString(), "50");
    EXPECT_EQ(inWindow->getChildrenCount(), 1u);
}

TYPED_TEST(ExperienceOnTheReels, AStartingReelTakesTheLabelsOffAndScalesBackToOne)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    auto* reel = machine->reels[0];
    auto* item = placeExperience(reel, 1);
    // Makes sure that the item is scaled down beforehand; otherwise the check for 1.0 after the
    // start would prove nothing. No frame is run in between, so start itself has to do the reset.
    ASSERT_EQ(item->getScale(), 0.9f);
    reel->start();
    EXPECT_EQ(item->getChildrenCount(), 0u);
    EXPECT_EQ(item->getScale(), 1.0f);
}

}  // namespace
