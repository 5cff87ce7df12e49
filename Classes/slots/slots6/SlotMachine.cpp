/*
 * Holds the single explicit instantiation of machine 6's presentation templates.
 */
#include "slots/slots6/SlotView.h"

SLOT_MACHINE_VIEW_INSTANCES(slots6);
