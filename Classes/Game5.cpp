/*
 * Instantiates both template layers of machine 5's scene in one place.
 */
#include "Game5.h"

template class MachineScene<Game5, Game5Row>;
template class ReplacerScene<Game5, Game5Row>;
