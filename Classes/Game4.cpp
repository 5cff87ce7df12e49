/*
 * Holds the single instantiation of machine 4's scene template.
 */
#include "Game4.h"

template class MachineScene<Game4, Game4Row>;
