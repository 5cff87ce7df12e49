/*
 * Invokes the shared math-instances macro for machine 5, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots5/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots5);
