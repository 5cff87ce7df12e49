/*
 * Invokes the shared math-instances macro for machine 1, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots1/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots1);
