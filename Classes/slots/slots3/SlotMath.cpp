/*
 * Invokes the shared math-instances macro for machine 3, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots3/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots3);
