/*
 * Checks how reel strips are filled, copied and drawn from, by replaying the random draws. Nearly
 * every test rests on one pattern: seed srand48, let the reel draw, seed again and repeat the same
 * draws by hand, so both the result and the number of draws used can be compared. The first tests
 * load whole engines and compare their strips with a table of expected copies. The later ones
 * build short strips by hand, so that a known window lies at the stop the seed gives. The
 * generator is global, so any extra draw between seeding and comparing changes the outcome.
 */
#include "slot_test_support.h"

#include <cstdlib>
#include <map>

namespace {

using namespace slot_test;

// What the strips of a machine must carry.
struct Composition {
    int machine;
    int wild;
    std::array<int, 5> singleOnReel;  // the ordinary symbol carried once on each reel, 0 for none
};

// Looked up as kCompositions[T::machine - 1], so the rows must stay in machine order, starting at
// 1 and without gaps.
const Composition kCompositions[] = {
    {1, 11, {0, 2, 4, 0, 0}}, {2, 11, {2, 4, 0, 0, 0}}, {3, 10, {0, 2, 4, 0, 0}}, {4, 10, {0, 2, 4, 0, 0}},
    {5, 12, {0, 2, 4, 0, 0}}, {6, 12, {0, 2, 4, 0, 0}}, {7, 10, {0, 2, 4, 0, 0}}, {8, 10, {0, 2, 4, 0, 0}},
};

// Gives the copies per symbol id for one reel. An ordinary symbol has 30 copies, or 1 if it is the
// single symbol of that reel; reels 0 to 3 add one wild and reel 4 has none. Machine 1, reel 1:
// seven symbols at 30, symbol 2 once and wild 11 once make 212 cells; reel 0 has no single symbol
// and comes to 8 * 30 + 1 = 241.
std::map<int, int> expectedCopies(const Composition& composition, int reel)
{
    std::map<int, int> copies;
    for (int id = 1; id <= 8; ++id) {
        // A 0 in singleOnReel matches no id from 1 to 8, so all eight symbols then get 30 copies.
        copies[id] = composition.singleOnReel[static_cast<std::size_t>(reel)] == id ? 1 : 30;
    }
    if (reel < 4) {
        copies[composition.wild] = 1;
    }
    return copies;
}

template <class T>
class Strips : public ::testing::Test {};
TYPED_TEST_SUITE(Strips, AllMachines, MachineName);

TYPED_TEST(Strips, HoldEveryPositionOnceWithTheMachinesCopies)
{
    using T = TypeParam;
    // The capture has to exist before the engine, because the threehold line checked at the end is
    // logged while the engine is set up.
    LogCapture quiet;
    Engine<T> engine;
    const Composition& composition = kCompositions[T::machine - 1];
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        const auto& strip = engine.logic().reels[reel].strip;
        std::map<int, int> copies;
        int position = 0;
        for (const auto& [key, symbol] : strip) {
            // Iteration is in key order, so counting along proves that the keys run from 0 without
            // a gap or a duplicate.
            EXPECT_EQ(key, position++);
            ++copies[symbol.id];
            EXPECT_EQ(symbol.type, symbol.id == T::wildId ? slots::WILD : slots::NORMAL);
        }
        EXPECT_EQ(copies, expectedCopies(composition, reel));
        // A position leaves freeSlots when a symbol is placed on it, so an empty list means that
        // the whole strip was filled.
        EXPECT_TRUE(engine.logic().reels[reel].freeSlots.empty());
        EXPECT_TRUE(engine.logic().reels[reel].doubleRows.empty());
    }
    std::array<std::size_t, 5> lengths{};
    for (int reel = 0; reel < 5; ++reel) {
        lengths[static_cast<std::size_t>(reel)] = engine.logic().reels[reel].strip.size();
    }
    // Written out as literals, so that a mistake in the composition table cannot hide a wrong
    // length. Machine 2 differs because its single symbols are on reels 0 and 1 instead of 1 and
    // 2.
    const std::array<std::size_t, 5> expected =
        T::machine == 2 ? std::array<std::size_t, 5>{212, 212, 241, 241, 240}
                        : std::array<std::size_t, 5>{241, 212, 212, 241, 240};
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(quiet.startingWith("slots threehold:"), std::vector<std::string>{"slots threehold:30"});
}

// Replays the arrangement from the same seed: reels 0 to 4, ids ascending, one draw per copy among the
// positions still free, in ascending order.
TYPED_TEST(Strips, ArrangementIsAReplayOfTheSeedAnd1146Draws)
{
    using T = TypeParam;
    LogCapture quiet;
    for (long seed : {1L, 77L, 20240601L}) {
        srand48(seed);
        slots::SlotLogic<T> logic;
        logic.loadSymbol();
        // The first number after loading marks where the generator stands. The replay must arrive
        // at the same number, which shows that loading used no draws beyond those replayed.
        const long next = lrand48();

        srand48(seed);
        int draws = 0;
        for (int reel = 0; reel < 5; ++reel) {
            std::vector<int> freePositions;
            const std::map<int, int> copies = expectedCopies(kCompositions[T::machine - 1], reel);
            int length = 0;
            for (const auto& [id, count] : copies) {
                length += count;
            }
            for (int p = 0; p < length; ++p) {
                freePositions.push_back(p);
            }
            std::map<int, int> arranged;
            for (const auto& [id, count] : copies) {
                for (int copy = 0; copy < count; ++copy) {
                    // The draw is an index into the free positions, not a position itself. With
                    // {0, 2, 5} free, k = 1 picks position 2 and leaves {0, 5}; erasing in place
                    // keeps the list ascending, which the next draw depends on.
                    const long k = lrand48() % static_cast<long>(freePositions.size());
                    ++draws;
                    arranged[freePositions[static_cast<std::size_t>(k)]] = id;
                    freePositions.erase(freePositions.begin() + k);
                }
            }
            for (const auto& [position, id] : arranged) {
                ASSERT_EQ(logic.reels[reel].strip.find(position)->second.id, id)
                    << "reel " << reel << " at " << position;
            }
        }
        // The five lengths added up, one draw per cell: 241 + 212 + 212 + 241 + 240 = 1146.
        // Machine 2 has the same lengths in another order and so the same sum.
        EXPECT_EQ(draws, 1146);
        EXPECT_EQ(lrand48(), next) << "seed " << seed;
    }
}

TEST(StripBuild, EachEngineGetsItsOwnArrangement)
{
    LogCapture quiet;
    // Seeded once for both engines, so the second continues with the draws after those of the
    // first. Seeding again in between would give two equal strips.
    srand48(5);
    Engine<slots1::Traits> first;
    Engine<slots1::Traits> second;
    int differing = 0;
    for (const auto& [position, symbol] : first.logic().reels[0].strip) {
        // Both strips come from the same machine and so have the same positions, which is why the
        // result of find can be used without a check.
        differing += second.logic().reels[0].strip.find(position)->second.id != symbol.id ? 1 : 0;
    }
    EXPECT_GT(differing, 0);
}

// A reel with a hand-written strip; the stop that the next draw will give is replayed from the seed.
template <class T>
slots::Reel<T> reelOf(const std::vector<int>& ids)
{
    slots::Reel<T> reel;
    for (int position = 0; position < static_cast<int>(ids.size()); ++position) {
        reel.strip[position] = cell<T>(ids[static_cast<std::size_t>(position)]);
    }
    return reel;
}

// Leaves the generator one draw past the seed, so a caller that wants the reel to make this same
// draw must seed again first. The length must not be 0.
int stopForSeed(long seed, int length)
{
    srand48(seed);
    return static_cast<int>(lrand48() % length);
}

// Writes `window` at the stop the seed will draw, on a strip of `length` cells of filler 5.
template <class T>
slots::SymbolReel<T> drawWindowAt(long seed, int length, const std::array<int, 4>& window)
{
    const int stop = stopForSeed(seed, length);
    std::vector<int> ids(static_cast<std::size_t>(length), 5);
    for (int row = 0; row < 4; ++row) {
        // The window wraps like the draw does: with length 7 and stop 5, its rows go to cells 5,
        // 6, 0 and 1. A length below 4 would make rows overwrite each other.
        ids[static_cast<std::size_t>((stop + row) % length)] = window[static_cast<std::size_t>(row)];
    }
    slots::Reel<T> reel = reelOf<T>(ids);
    slots::SymbolReel<T> out;
    srand48(seed);
    reel.genSymbolResultEx(&out);
    EXPECT_EQ(out.stop, stop);
    return out;
}

// One reel window before and after the double-height rule: strip holds the ids written on the
// cells, window the ids the draw must return, both from the top row down.
struct WindowDrawCase {
    int machine;
    std::array<int, 4> strip;
    std::array<int, 4> window;
};

template <class T>
void checkWindowDraw(const WindowDrawCase& c)
{
    // Many seeds move the same four cells to different stops of a 7-cell strip, so the rule is
    // also tried on windows that wrap around the end.
    for (long seed = 1; seed < 40; ++seed) {
        const slots::SymbolReel<T> out = drawWindowAt<T>(seed, 7, c.strip);
        for (int row = 0; row < 4; ++row) {
            const int expectedId = c.window[static_cast<std::size_t>(row)];
            EXPECT_EQ(out.symbols[row].id, expectedId) << "row " << row << " seed " << seed;
            // A row whose id changed must have become an ordinary symbol in type as well; an
            // untouched row keeps the type its id has on this machine.
            const bool replaced = expectedId != c.strip[static_cast<std::size_t>(row)];
            EXPECT_EQ(out.symbols[row].type, replaced ? slots::NORMAL : cell<T>(expectedId).type);
        }
    }
}

TEST(WindowDraw, KeepsOnlyTheTopmostDoubleHeightSymbolOfAReel)
{
    // Which ids are double height depends on the machine: 8 gives way on machine 2 but not on
    // machine 1, and 11 the other way round. The topmost one stays and each lower one turns into
    // symbol 1, so {8, 5, 8, 8} becomes {8, 5, 1, 1}.
    const WindowDrawCase cases[] = {
        {2, {8, 5, 8, 8}, {8, 5, 1, 1}},
        {5, {3, 2, 6, 4}, {3, 1, 6, 1}},
        {1, {11, 11, 6, 11}, {11, 1, 6, 1}},
        {1, {8, 8, 6, 8}, {8, 8, 6, 8}},
        {2, {11, 6, 11, 11}, {11, 6, 11, 11}},
        {6, {1, 3, 5, 6}, {1, 3, 5, 6}},
        {7, {5, 6, 7, 8}, {5, 6, 7, 1}},
        {3, {13, 10, 8, 2}, {13, 1, 1, 2}},
    };
    for (const WindowDrawCase& c : cases) {
        SCOPED_TRACE(c.machine);
        // Turns the machine number known at run time into the traits type that the templates need.
        withMachine(c.machine, [&]<class T>() { checkWindowDraw<T>(c); });
    }
}

TEST(WindowDraw, WrapsAroundTheEndOfTheStripAndLeavesItUnchanged)
{
    const std::vector<int> ids = {1, 2, 3, 4, 5, 6, 7};
    slots2::Reel reel = reelOf<slots2::Traits>(ids);
    // Of the seven stops, only 4, 5 and 6 give a window that passes the end of the strip. The
    // flags make sure that the seeds really reached all three.
    bool sawEachEndStop[3] = {};
    for (long seed = 1; seed < 200; ++seed) {
        const int stop = stopForSeed(seed, 7);
        slots2::SymbolReel out;
        srand48(seed);
        reel.genSymbolResultEx(&out);
        const long next = lrand48();
        // Skipping one number after the same seed must lead to the number seen after the window; a
        // second draw inside the window would shift it.
        srand48(seed);
        lrand48();
        EXPECT_EQ(lrand48(), next) << "one draw per window";
        EXPECT_EQ(out.stop, stop);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(out.symbols[row].id, ids[static_cast<std::size_t>((stop + row) % 7)]);
        }
        if (stop >= 4) {
            sawEachEndStop[stop - 4] = true;
        }
    }
    EXPECT_TRUE(sawEachEndStop[0] && sawEachEndStop[1] && sawEachEndStop[2]);
    // Drawing works on a copy of the cells: after all windows the strip must still hold the ids it
    // was built with.
    int position = 0;
    for (const auto& [key, symbol] : reel.strip) {
        EXPECT_EQ(key, position);
        EXPECT_EQ(symbol.id, ids[static_cast<std::size_t>(position++)]);
    }
    EXPECT_TRUE(reel.doubleRows.empty());
}

// On machine 1 the wild 11 gives way to another one above it, but a loaded strip carries at most
// one, so no window can hold two and nothing is replaced.
TEST(WindowDraw, MachineOneWindowsAreAlwaysTheirStripCells)
{
    LogCapture quiet;
    srand48(11);
    Engine<slots1::Traits> engine;
    for (int spin = 0; spin < 500; ++spin) {
        for (int reel = 0; reel < 5; ++reel) {
            slots1::Reel& logical = engine.logic().reels[reel];
            slots1::SymbolReel out;
            logical.genSymbolResultEx(&out);
            const int length = static_cast<int>(logical.strip.size());
            for (int row = 0; row < 4; ++row) {
                EXPECT_TRUE(out.symbols[row] == logical.strip.find((out.stop + row) % length)->second);
            }
        }
    }
}

TEST(PushSymbol, ZeroCopiesDrawNothingAndTooManyFillWhatIsLeft)
{
    slots1::Reel reel;
    reel.setupSymbolContainer(3);
    EXPECT_EQ(reel.freeSlots, (std::vector<int>{0, 1, 2}));
    srand48(3);
    EXPECT_TRUE(reel.pushSymboEx(4, slots1::NORMAL, 0));
    EXPECT_TRUE(reel.pushSymboEx(4, slots1::NORMAL, -2));
    // With no draw used so far, this is the first number of the seed. A zero or negative count
    // therefore succeeds without touching the generator.
    const long afterNothing = lrand48();
    srand48(3);
    EXPECT_EQ(lrand48(), afterNothing);

    srand48(3);
    // Five copies for three free slots: three are placed, then the call reports failure. The cells
    // filled before that stay filled.
    EXPECT_FALSE(reel.pushSymboEx(6, slots1::NORMAL, 5));
    const long afterFill = lrand48();
    srand48(3);
    for (int draw = 0; draw < 3; ++draw) {
        lrand48();
    }
    EXPECT_EQ(lrand48(), afterFill) << "three placements, no draw for the copies that found no room";
    EXPECT_TRUE(reel.freeSlots.empty());
    EXPECT_EQ(reel.strip.size(), 3u);
    for (const auto& [position, symbol] : reel.strip) {
        EXPECT_EQ(symbol.id, 6);
    }
    EXPECT_FALSE(reel._pushSymboEx(6, slots1::NORMAL));
}

TEST(PushSymbol, SetupAndClearStartANewStrip)
{
    slots1::Reel reel = reelOf<slots1::Traits>({1, 2});
    // Starts from leftovers, two cells and a stale free slot. Setup must replace the slot list,
    // and clearing afterwards must empty the strip while leaving the new slots {0, 1} in place.
    reel.freeSlots = {9};
    reel.setupSymbolContainer(2);
    reel.clearSymbols();
    EXPECT_EQ(reel.freeSlots, (std::vector<int>{0, 1}));
    EXPECT_TRUE(reel.strip.empty());
}

TEST(GenOneSymbol, IsOneDrawOfAStripCell)
{
    slots3::Reel reel = reelOf<slots3::Traits>({1, 10, 3, 4, 5});
    for (long seed = 1; seed < 30; ++seed) {
        srand48(seed);
        const long position = lrand48() % 5;
        const long next = lrand48();
        srand48(seed);
        const slots3::Symbol drawn = reel.genOneSymbol();
        EXPECT_TRUE(drawn == reel.strip.find(static_cast<int>(position))->second);
        EXPECT_EQ(lrand48(), next);
    }
}

TEST(EmptyStrip, DrawsNothingAndDoesNotCrash)
{
    slots4::Reel reel;
    slots4::SymbolReel out;
    // A value other than 0, so the check below can tell a stop that was reset from one that was
    // left alone.
    out.stop = 9;
    LogCapture log;
    srand48(8);
    reel.genSymbolResultEx(&out);
    const slots4::Symbol one = reel.genOneSymbol();
    const long next = lrand48();
    srand48(8);
    // The first number of the seed again, so neither call on the empty strip used a draw.
    EXPECT_EQ(lrand48(), next);
    EXPECT_EQ(out.stop, 0);
    EXPECT_TRUE(out.symbols[0] == slots4::Symbol());
    EXPECT_TRUE(one == slots4::Symbol());
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(ReelCopy, DrawsFromTheSameStripAndIsIndependentAfterwards)
{
    LogCapture quiet;
    Engine<slots5::Traits> engine;
    slots5::Reel& logical = engine.logic().reels[1];
    // Set by hand so that the copy has something to carry over besides the strip.
    logical.doubleRows = {0, 2};
    slots5::Reel view;
    view = logical;
    for (long seed = 1; seed < 20; ++seed) {
        srand48(seed);
        const slots5::Symbol fromLogical = logical.genOneSymbol();
        srand48(seed);
        EXPECT_TRUE(view.genOneSymbol() == fromLogical);
    }
    EXPECT_EQ(view.doubleRows, (std::vector<int>{0, 2}));
    logical.doubleRows.clear();
    // The id 99 occurs nowhere in the strips, so finding it in the copy could only mean that the
    // two reels share cells.
    logical.strip[0] = slots5::Symbol(99, slots5::NORMAL);
    EXPECT_EQ(view.doubleRows.size(), 2u);
    EXPECT_NE(view.strip.find(0)->second.id, 99);
}

// The window a seed draws from a reel, with the stop the seed gives.
template <class T>
slots::SymbolReel<T> windowForSeed(slots::Reel<T>& reel, long seed)
{
    slots::SymbolReel<T> out;
    srand48(seed);
    reel.genSymbolResultEx(&out);
    return out;
}

template <class T>
std::vector<int> idsOf(const slots::SymbolReel<T>& window)
{
    std::vector<int> ids;
    for (const auto& symbol : window.symbols) {
        ids.push_back(symbol.id);
    }
    return ids;
}

// A window is drawn before each kind of write, so anything the reel remembered from the earlier
// draw would show up as a stale result. Covered are single cells, a whole strip assigned from
// another reel, and clearing.
TEST(WindowDraw, FollowsEveryWriteOfTheStrip)
{
    slots3::Reel reel = reelOf<slots3::Traits>({1, 2, 3, 4, 5, 6, 7});
    const long seed = 5;
    const int stop = stopForSeed(seed, 7);
    const slots3::SymbolReel before = windowForSeed(reel, seed);
    // Position p holds id p + 1, so row 1 shows the cell after the stop, wrapped at 7, plus one.
    EXPECT_EQ(idsOf(before)[1], (stop + 1) % 7 + 1);

    reel.strip[(stop + 1) % 7] = plain<slots3::Traits>(6);
    EXPECT_EQ(idsOf(windowForSeed(reel, seed))[1], 6) << "a written cell shows at the next draw";

    reel.strip[(stop + 2) % 7] = plain<slots3::Traits>(8);
    reel.strip[(stop + 3) % 7] = plain<slots3::Traits>(8);
    EXPECT_EQ(idsOf(windowForSeed(reel, seed))[3], 1) << "the lower of two double-height cells gives way";

    const slots3::Reel other = reelOf<slots3::Traits>({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    reel.strip = other.strip;
    const slots3::SymbolReel after = windowForSeed(reel, seed);
    // The new strip has 11 cells, so the same seed now gives a stop modulo 11; a remembered length
    // of 7 would be noticed here.
    EXPECT_EQ(after.stop, stopForSeed(seed, 11));
    EXPECT_EQ(idsOf(after), (std::vector<int>{4, 4, 4, 4}));

    reel.clearSymbols();
    LogCapture quiet;
    EXPECT_EQ(idsOf(windowForSeed(reel, seed)), (std::vector<int>{0, 0, 0, 0}));
}

TEST(ReelCopy, DrawsItsOwnStripOnceEitherIsWritten)
{
    slots6::Reel logical = reelOf<slots6::Traits>({1, 3, 5, 7, 1, 3, 5, 7, 6});
    const long seed = 12;
    const std::vector<int> drawn = idsOf(windowForSeed(logical, seed));
    slots6::Reel view;
    view = logical;
    // Drawing from both before either is written gives them the chance to rely on common data,
    // which the writes below must then separate.
    EXPECT_EQ(idsOf(windowForSeed(view, seed)), drawn);

    const int stop = stopForSeed(seed, 9);
    logical.strip[stop] = plain<slots6::Traits>(4);
    EXPECT_EQ(idsOf(windowForSeed(view, seed)), drawn) << "the copy keeps the strip it was given";
    EXPECT_EQ(idsOf(windowForSeed(logical, seed))[0], 4);

    // Now the write goes the other way, into the copy, and must not reach the reel it was copied
    // from.
    view.strip[(stop + 3) % 9] = plain<slots6::Traits>(1);
    EXPECT_EQ(idsOf(windowForSeed(view, seed))[3], 1);
    EXPECT_EQ(idsOf(windowForSeed(logical, seed))[3], drawn[3]);

    logical = reelOf<slots6::Traits>({5, 5, 5, 5, 5, 5, 5, 5, 5});
    EXPECT_EQ(idsOf(windowForSeed(logical, seed)), (std::vector<int>{5, 5, 5, 5})) << "assigned whole";
}

TEST(StripMap, KeepsPositionsOrderedWhateverTheOrderOfWriting)
{
    slots::StripMap<int> map;
    // Written out of order on purpose: reading must still go from 0 to 4, and writing position 2
    // again later must replace its value without adding an entry.
    for (int position : {4, 0, 3, 1, 2}) {
        map[position] = position * 10;
    }
    EXPECT_EQ(map.size(), 5u);
    int expected = 0;
    for (const auto& [position, value] : map) {
        EXPECT_EQ(position, expected);
        EXPECT_EQ(value, expected * 10);
        ++expected;
    }
    map[2] = 7;
    EXPECT_EQ(map.find(2)->second, 7);
    EXPECT_EQ(map.size(), 5u);

    // Positions 3 and 10 leave gaps, which must count as missing and not as cells with a default
    // value.
    slots::StripMap<int> sparse;
    sparse[10] = 1;
    sparse[3] = 2;
    EXPECT_EQ(sparse.count(10), 1u);
    EXPECT_EQ(sparse.count(0), 0u);
    EXPECT_EQ(sparse.find(0), sparse.end());
    EXPECT_EQ(sparse.find(3)->second, 2);
    EXPECT_EQ(sparse.begin()->first, 3);
}

TEST(StripMap, ReadingAPositionInsertsNothing)
{
    slots::StripMap<int> sparse;
    sparse[10] = 1;
    sparse[3] = 2;
    EXPECT_EQ(sparse.valueAt(10), 1);
    EXPECT_EQ(sparse.valueAt(0), 0) << "a missing position reads as the default value";
    EXPECT_EQ(sparse.valueAt(-4), 0);
    EXPECT_EQ(sparse.size(), 2u);
    // The stamp changes with a write and stays the same through reads, so comparing stamps tells
    // whether the map was written in between.
    const std::uint64_t stamp = sparse.stamp();
    sparse.valueAt(3);
    EXPECT_EQ(sparse.stamp(), stamp) << "a read is no write";
    sparse[3] = 4;
    EXPECT_NE(sparse.stamp(), stamp);
}

}  // namespace
