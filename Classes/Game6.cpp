/*
 * Provides the one compiled copy of machine 6's scene templates.
 */
#include "Game6.h"

template class MachineScene<Game6, Game6Row>;
template class ReplacerScene<Game6, Game6Row>;
