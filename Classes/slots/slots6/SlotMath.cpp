/*
 * Invokes the shared math-instances macro for machine 6, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots6/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots6);
