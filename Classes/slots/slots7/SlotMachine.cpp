/*
 * Compiles machine 7's reel presentation templates once for the whole program.
 */
#include "slots/slots7/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots7);
