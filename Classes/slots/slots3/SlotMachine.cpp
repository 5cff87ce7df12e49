/*
 * Compiles machine 3's reel presentation templates once for the whole program.
 */
#include "slots/slots3/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots3);
