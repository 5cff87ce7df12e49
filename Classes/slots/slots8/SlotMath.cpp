/*
 * Invokes the shared math-instances macro for machine 8, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots8/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots8);
