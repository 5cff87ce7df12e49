/*
 * Checks the engine's reference counting, its log sink and the queue that carries work to the main
 * thread. Objects get their first reference at creation, and the autorelease pool or a Retained
 * owner decides when the last one goes. The pool, the sink, the assertion count and the queue are
 * shared by the whole process, so the tests empty or restore them, or compare against a value
 * taken beforehand.
 */
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Makes lifetimes visible through a count of live objects, and lets the caller choose whether init
// succeeds.
struct Counted : engine::Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool succeed) { return succeed; }
};

TEST(Ref, CreateConventionAutoreleasesOrDeletes)
{
    Counted* kept = engine::createWithInit<Counted>(true);
    ASSERT_NE(kept, nullptr);
    // An object whose init fails is deleted at once and not left to the pool, so only the first
    // object is still alive.
    EXPECT_EQ(engine::createWithInit<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 1);
    // The count goes from 1 to 2 here, back to 1 when the pool drains, and to 0 on release, which
    // destroys the object.
    kept->retain();
    engine::AutoreleasePool::drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Retained, HoldsOneReferenceWhileSetAndHandsItOverWhenMoved)
{
    Counted* object = engine::createWithInit<Counted>(true);
    {
        engine::Retained<Counted> owner(object);
        engine::AutoreleasePool::drain();
        EXPECT_EQ(Counted::alive, 1);
        // Resetting to the object already held must not drop its last reference on the way.
        owner.reset(object);
        EXPECT_EQ(object->getReferenceCount(), 1u);

        engine::Retained<Counted> copy = owner;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        engine::Retained<Counted> moved = std::move(copy);
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(moved, object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        // The target gives up its own reference and takes over the source's, so the count falls
        // from 2 to 1.
        moved = std::move(owner);
        EXPECT_EQ(object->getReferenceCount(), 1u);
        const engine::Retained<Counted>& same = moved;
        // Self-assignment with a count of 1: releasing before retaining would destroy the object.
        moved = same;
        EXPECT_EQ(object->getReferenceCount(), 1u);
        owner = moved;
        moved = nullptr;
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Retained, AdoptsAFirstReferenceAndCanHandItToThePool)
{
    // Adopting takes over the reference that came with new, so the count is 1 and not 2.
    auto adopted = engine::Retained<Counted>::adopt(new Counted());
    Counted* object = adopted.get();
    EXPECT_EQ(object->getReferenceCount(), 1u);

    const std::size_t pendingBefore = engine::AutoreleasePool::pendingCount();
    // The owner is empty at once, but the object lives until the pool drains.
    adopted.releaseThroughPool();
    EXPECT_EQ(adopted, nullptr);
    EXPECT_EQ(engine::AutoreleasePool::pendingCount(), pendingBefore + 1);
    EXPECT_EQ(Counted::alive, 1);
    engine::AutoreleasePool::drain();
    EXPECT_EQ(Counted::alive, 0);

    engine::Retained<Counted> empty;
    empty.releaseThroughPool();
    EXPECT_EQ(engine::AutoreleasePool::pendingCount(), 0u);
}

TEST(Log, SinkReceivesWholeLongLinesAndIsRestored)
{
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const std::string longText(16 * 1024, 'x');
    engine::log(">>%s", longText.c_str());
    engine::logTagged(engine::LogPriority::Debug, "main", "hello");
    // The sink refers to the local vector, so it is removed before an assertion can leave the
    // test.
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), longText.size() + 2);
    EXPECT_EQ(lines[1], "main: hello");
}

TEST(Log, FailedAssertionIsLoggedWithItsPlaceCountedAndExecutionGoesOn)
{
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const int before = engine::assertionCount();
    int reached = 0;
    // reached is 0, so this check fails and is logged. After the increment the same condition
    // holds and stays silent, and the final value of 2 shows that execution went on.
    ENGINE_ASSERT(reached == 1, "nothing reached yet");
    ++reached;
    ENGINE_ASSERT(reached == 1, "never reported");
    ++reached;
    engine::setLogSink(previous);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(engine::assertionCount(), before + 1);
    ASSERT_EQ(lines.size(), 1u);
    for (const char* part : {"reached == 1", "nothing reached yet", "foundation_test.cpp", "TestBody"}) {
        EXPECT_NE(lines[0].find(part), std::string::npos) << part;
    }
}

TEST(MainThreadQueue, RunsInArrivalOrderAndDefersWorkPostedWhileRunning)
{
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            engine::MainThreadQueue::post([&ran, i] { ran.push_back(i); });
        }
    });
    // Joining first means all three items are queued before the run, and no other thread touches
    // the vector.
    worker.join();
    // The inner item arrives during a run and waits for the next one, so 99 is missing from the
    // first result.
    engine::MainThreadQueue::post([&] { engine::MainThreadQueue::post([&] { ran.push_back(99); }); });
    engine::MainThreadQueue::runPosted();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    engine::MainThreadQueue::runPosted();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99}));
    engine::MainThreadQueue::post([&] { ran.push_back(7); });
    engine::MainThreadQueue::clear();
    engine::MainThreadQueue::runPosted();
    EXPECT_EQ(ran.size(), 4u);
}

}  // namespace
