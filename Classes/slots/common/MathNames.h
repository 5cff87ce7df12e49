// Gives a machine's namespace the shared math under its own names: `SLOT_MACHINE_MATH(slotsN);`, written
// once after the machine's Traits, and `SLOT_MACHINE_MATH_INSTANCES(slotsN);` in its math source.
#pragma once

#include "slots/common/SlotLogic.h"

// The shared math templates of one machine: instantiated in the machine's math source, which includes
// SlotLogicImpl.h, and declared `extern` everywhere else.
#define SLOT_MATH_TEMPLATES(externOrNothing, machine)                                              \
    externOrNothing template class vornhalt::slots::Combination<vornhalt::machine::Traits>;       \
    externOrNothing template class vornhalt::slots::WindowCombination<vornhalt::machine::Traits>; \
    externOrNothing template class vornhalt::slots::SlotLogic<vornhalt::machine::Traits>

#define SLOT_MACHINE_MATH(machine)                              \
    namespace vornhalt::machine {                               \
    using SymbolType = slots::SymbolType;                       \
    using enum slots::SymbolType;                               \
    using LineData = slots::LineData;                           \
    using _window = slots::_window;                             \
    using Symbol = slots::Symbol<Traits>;                       \
    using SymbolReel = slots::SymbolReel<Traits>;               \
    using Combination = slots::Combination<Traits>;             \
    using WindowCombination = slots::WindowCombination<Traits>; \
    using Outcome = slots::Outcome<Traits>;                     \
    using SpinResult = slots::SpinResult<Traits>;               \
    using Reel = slots::Reel<Traits>;                           \
    using SlotLogic = slots::SlotLogic<Traits>;                 \
    }                                                           \
    SLOT_MATH_TEMPLATES(extern, machine)

#define SLOT_MACHINE_MATH_INSTANCES(machine) SLOT_MATH_TEMPLATES(, machine)
