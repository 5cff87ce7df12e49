// The process-wide lookup tables of one machine's reel presentation, empty at program start.
#pragma once

#include "engine/color.h"
#include "engine/geometry.h"

#include <map>
#include <string>

namespace vornhalt::slots {

template <class V>
struct ViewTables {
    // Symbol id to sprite-frame name; every machine layer's set-up writes it again.
    static inline std::map<int, std::string> symbolFrames;
    // Cell index to the centre of that cell in a reel's own space; every reel's set-up writes it again.
    static inline std::map<int, engine::Vec2> cellPositions;
    // Payline index to the colour the first payline view drew for it.
    static inline std::map<int, engine::Color3B> lineColors;
};

}  // namespace vornhalt::slots
