/*
 * Holds the single explicit instantiation of machine 2's presentation templates.
 */
#include "slots/slots2/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots2);
