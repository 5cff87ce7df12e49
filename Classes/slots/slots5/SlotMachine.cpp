/*
 * Compiles machine 5's reel presentation templates once for the whole program.
 */
#include "slots/slots5/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots5);
