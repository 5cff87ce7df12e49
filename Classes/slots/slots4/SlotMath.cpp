/*
 * Invokes the shared math-instances macro for machine 4, after its traits.
 */
#include "slots/common/SlotLogicImpl.h"
#include "slots/slots4/SlotMath.h"

SLOT_MACHINE_MATH_INSTANCES(slots4);
