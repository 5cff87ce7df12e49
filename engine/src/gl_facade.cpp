/*
 * Forwards scissor calls to the renderer of the Director, fetched anew each time; the values pass
 * through unconverted and no state is kept.
 */
#include "engine/gl_facade.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine::gl {

void enableScissorTest()
{
    Director::getInstance()->getRenderer()->setScissorTestEnabled(true);
}

void disableScissorTest()
{
    Director::getInstance()->getRenderer()->setScissorTestEnabled(false);
}

void scissor(int x, int y, int width, int height)
{
    Director::getInstance()->getRenderer()->setScissorRect(x, y, width, height);
}

}  // namespace engine::gl
