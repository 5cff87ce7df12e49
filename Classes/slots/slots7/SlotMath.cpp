/*
 * Invokes the shared math-instances macro for machine 7, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots7/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots7);
