// Gives a machine's namespace the shared reel presentation under its own names: `SLOT_MACHINE_VIEW(slotsN);`,
// written once after the machine's ViewTraits, and `SLOT_MACHINE_VIEW_INSTANCES(slotsN);` in its one
// presentation source.
#pragma once

#include "slots/common/GameLine.h"
#include "slots/common/MachineView.h"
#include "slots/common/PaylineGeometry.h"
#include "slots/common/SlotItem.h"
#include "slots/common/SlotMachine.h"
#include "slots/common/SlotReel.h"
#include "slots/common/ViewTables.h"

#include "engine/color.h"
#include "engine/geometry.h"

#include <map>
#include <string>

// The shared presentation templates of one machine: instantiated in the machine's presentation source,
// declared `extern` everywhere else.
#define SLOT_VIEW_TEMPLATES(externOrNothing, machine)                                          \
    externOrNothing template class vornhalt::slots::SlotItem<vornhalt::machine::ViewTraits>;  \
    externOrNothing template class vornhalt::slots::SlotReel<vornhalt::machine::ViewTraits>;  \
    externOrNothing template class vornhalt::slots::GameLine<vornhalt::machine::ViewTraits>;  \
    externOrNothing template class vornhalt::slots::SlotMachine<vornhalt::machine::ViewTraits>

// Use this at global scope, after ViewTraits, because it opens the machine's namespace and the
// static_assert needs the complete type. The three references are inline, so every including
// source shares one of each, and a write through symbolFrames lands in that machine's own
// ViewTables map. The closing extern declarations keep including sources from instantiating the
// non-inline members themselves, so linking relies on SLOT_MACHINE_VIEW_INSTANCES for the same
// machine. The caller supplies the final semicolon.
#define SLOT_MACHINE_VIEW(machine)                                                                     \
    namespace vornhalt::machine {                                                                      \
    static_assert(slots::MachineView<ViewTraits>);                                                     \
    inline std::map<int, std::string>& symbolFrames = slots::ViewTables<ViewTraits>::symbolFrames;     \
    inline std::map<int, engine::Vec2>& cellPositions = slots::ViewTables<ViewTraits>::cellPositions;  \
    inline std::map<int, engine::Color3B>& lineColors = slots::ViewTables<ViewTraits>::lineColors;     \
    using LinePoint = slots::LinePoint;                                                                \
    using SlotItem = slots::SlotItem<ViewTraits>;                                                      \
    using SlotReel = slots::SlotReel<ViewTraits>;                                                      \
    using GameLine = slots::GameLine<ViewTraits>;                                                      \
    using SlotMachine = slots::SlotMachine<ViewTraits>;                                                \
    }                                                                                                  \
    SLOT_VIEW_TEMPLATES(extern, machine)

// The empty first argument drops the extern: for slots3 the first line becomes a plain template
// class instantiation of SlotItem with slots3::ViewTraits. Write it in exactly one source per
// machine, since the language allows one explicit instantiation definition per program.
#define SLOT_MACHINE_VIEW_INSTANCES(machine) SLOT_VIEW_TEMPLATES(, machine)
