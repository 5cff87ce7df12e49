// Util's layout values: where the fixed 960 x 640 layout sits in the design area.
#include "Util.h"

#include "engine/director.h"

#include <algorithm>

float Util::offsetX()
{
    return (engine::Director::getInstance()->getWinSize().width - kLayoutWidth) / 2.0f;
}

float Util::offsetY()
{
    return (engine::Director::getInstance()->getWinSize().height - kLayoutHeight) / 2.0f;
}

float Util::scale()
{
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    return std::max(design.width / kLayoutWidth, design.height / kLayoutHeight);
}
