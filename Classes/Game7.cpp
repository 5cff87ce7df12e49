/*
 * Holds the single instantiation of machine 7's scene template.
 */
#include "Game7.h"

template class MachineScene<Game7, Game7Row>;
