/*
 * Checks the compile-time machine list in both ways it is used: walking all machines in order, and
 * picking one by a run-time id.
 */
#include "slot_test_support.h"

#include <type_traits>
#include <vector>

namespace {

using namespace slot_test;

TEST(MachineList, HoldsMachinesOneToEightInOrderWithTheirOwnTraits)
{
    static_assert(slots::Machines::count == 8);
    std::vector<int> ids;
    slots::Machines::forEach([&]<class M>() {
        static_assert(M::Math::machine == M::id);
        static_assert(std::is_same_v<typename M::View::Math, typename M::Math>);
        ids.push_back(M::id);
    });
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(MachineList, WithMachineCallsOnceWithTheMachineAskedAndNeverForOthers)
{
    // The range passes both ends of the list, so 0 and 9 must return false and leave the callback
    // uncalled, with both counters still zero.
    for (int id = -1; id <= 10; ++id) {
        int calls = 0;
        int called = 0;
        const bool found = slots::withMachine(id, [&]<class M>() {
            ++calls;
            called = M::id;
        });
        const bool known = id >= 1 && id <= 8;
        EXPECT_EQ(found, known) << id;
        EXPECT_EQ(calls, known ? 1 : 0) << id;
        EXPECT_EQ(called, known ? id : 0) << id;
    }
}

}  // namespace
