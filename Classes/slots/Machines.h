// The eight machines, written once: each machine's math and view traits, the list of all of them for code
// that takes every machine in turn, and withMachine, which runs code with the traits of one machine chosen
// by its number.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/slots1/SlotView.h"
#include "slots/slots2/SlotView.h"
#include "slots/slots3/SlotView.h"
#include "slots/slots4/SlotView.h"
#include "slots/slots5/SlotView.h"
#include "slots/slots6/SlotView.h"
#include "slots/slots7/SlotView.h"
#include "slots/slots8/SlotView.h"

#include <utility>

namespace vornhalt::slots {

// One machine: its number, its math traits and its view traits.
template <MachineView ViewTraits>
struct Machine {
    using Math = typename ViewTraits::Math;
    using View = ViewTraits;
    static constexpr int id = Math::machine;
};

template <class... Entries>
struct MachineList {
    static constexpr int count = static_cast<int>(sizeof...(Entries));

    // The machines' math traits, or their view traits, as the arguments of a template that takes a list of
    // types (a typed test's ::testing::Types, for example).
    template <template <class...> class List>
    using MathTraitsAs = List<typename Entries::Math...>;
    template <template <class...> class List>
    using ViewTraitsAs = List<typename Entries::View...>;

    // Calls f.template operator()<M>() for each machine M, in the list's order.
    template <class F>
    static void forEach(F&& f)
    {
        (f.template operator()<Entries>(), ...);
    }

    // Calls f.template operator()<M>() for the machine M numbered `id`; false, calling nothing, when the
    // list has no such machine.
    template <class F>
    static bool with(int id, F&& f)
    {
        return ((Entries::id == id && (f.template operator()<Entries>(), true)) || ...);
    }
};

// Machines 1 to 8, in their order.
using Machines = MachineList<Machine<slots1::ViewTraits>, Machine<slots2::ViewTraits>, Machine<slots3::ViewTraits>,
                             Machine<slots4::ViewTraits>, Machine<slots5::ViewTraits>, Machine<slots6::ViewTraits>,
                             Machine<slots7::ViewTraits>, Machine<slots8::ViewTraits>>;

// Calls f.template operator()<M>() with machine `id` (M::Math its math traits, M::View its view traits);
// false, calling nothing, when no machine has that number.
template <class F>
bool withMachine(int id, F&& f)
{
    return Machines::with(id, std::forward<F>(f));
}

}  // namespace vornhalt::slots
