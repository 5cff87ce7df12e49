// The desktop runner: plays the engine's native glue for the game, in a window or headless.
#pragma once

#include "runner_options.h"

namespace desktop {

// Points the game at the servers and CA bundle of the options, creates the application through the native
// start hook, asks its GL context attributes, makes the surface
// (a window with sound, or an offscreen EGL surface without), the GL renderer and the GL view of that size,
// launches the application and runs the frame loop until the game ends or the time is up. The game's files
// come from the build's resource set; it writes below the desktop's data folder. 0 after a clean end; 1 when
// the game could not start, or a screenshot it was asked for could not be written or was not reached.
int runGame(const RunnerOptions& options);

}  // namespace desktop
