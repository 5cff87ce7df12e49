// The whole of the shared slot math, for the one source file per machine that instantiates it.
#pragma once

#include "slots/common/SlotLogicBuild.h"
#include "slots/common/SlotLogicEvaluate.h"
#include "slots/common/SlotLogicSpin.h"
