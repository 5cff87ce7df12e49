/*
 * Holds the single explicit instantiation of machine 4's presentation templates.
 */
#include "slots/slots4/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots4);
