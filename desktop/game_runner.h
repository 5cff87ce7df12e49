// The desktop runner: plays the host's part for the engine glue, in a window or headless.
#pragma once

#include "runner_options.h"

namespace desktop {

// Starts the game through the engine glue, as a host does through libgame.so, makes the surface with the GL
// context attributes the game asked for (a window with sound, or an offscreen EGL surface without), hands it
// to the glue, which makes the GL renderer and the GL view of that size and launches the application, and
// runs the glue's frames until the game ends or the time is up; then ends the app through the glue. The
// game's files come from the build's resource set; it writes below the desktop's data folder. 0 after a clean
// end; 1 when the game could not start, or a screenshot it was asked for could not be written or was not
// reached.
int runGame(const RunnerOptions& options);

}  // namespace desktop
