/*
 * A layer that draws itself as one rectangle of a single colour. The create and init overloads
 * narrow down to the init taking colour and size, with the window size filled in where none is
 * given. Colour and opacity are stored in the node, and draw reads back their displayed values.
 */
#include "engine/layer_color.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

LayerColor* LayerColor::create()
{
    return createWithInit<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    return createWith<LayerColor>([&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return createWith<LayerColor>([&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init()
{
    // With alpha 0 the default layer draws nothing until it gets an opacity.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, std::uint32_t /*flags*/)
{
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) {
        return;
    }
    const Size& size = getContentSize();
    const Vec2 local[4] = {{0.0f, 0.0f}, {size.width, 0.0f}, {size.width, size.height}, {0.0f, size.height}};
    ColorRectCommand command;
    command.globalZ = getGlobalZOrder();
    for (int i = 0; i < 4; ++i) {
        // Each corner is transformed by itself, so rotation and tilt survive, and its z is kept as
        // depth. A 100 x 50 layer moved by (10, 20) gets corners from (10, 20) to (110, 70).
        const Vec3 corner = transform.transformPoint3(local[i]);
        command.corners[i] = Vec2(corner.x, corner.y);
        command.depths[i] = corner.z;
    }
    command.color = Color4B(getDisplayedColor(), opacity);
    command.blend = blend_;
    renderer->addCommand(command);
}

}  // namespace engine
