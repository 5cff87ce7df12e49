/*
 * Invokes the shared math-instances macro for machine 2, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots2/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots2);
