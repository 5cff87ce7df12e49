// The GL calls that custom render commands may make; they go to the renderer that is drawing the frame.
#pragma once

namespace engine::gl {

void enableScissorTest();
void disableScissorTest();
// In window pixels; custom commands normally go through GLView::setScissorInPoints instead.
void scissor(int x, int y, int width, int height);

}  // namespace engine::gl
