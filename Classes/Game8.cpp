/*
 * Holds the single instantiation of machine 8's scene template.
 */
#include "Game8.h"

template class MachineScene<Game8, Game8Row>;
