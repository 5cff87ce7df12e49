/*
 * Holds the single explicit instantiation of machine 8's presentation templates.
 */
#include "slots/slots8/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots8);
