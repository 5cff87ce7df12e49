/*
 * Compiles machine 1's reel presentation templates once for the whole program.
 */
#include "slots/slots1/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots1);
