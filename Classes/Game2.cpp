/*
 * Instantiates machine 2's scene templates, declared extern in the header, once.
 */
#include "Game2.h"

template class MachineScene<Game2, Game2Row>;
template class FireSweepScene<Game2, Game2Row>;
