// Where the desktop runner finds the resource set and keeps the game's writable files.
#pragma once

#include <string>

namespace desktop {

// The stand-in resource set of the build (its folder holding "qv/").
std::string resourceFolder();
// $XDG_DATA_HOME/grevo-slots/, else $HOME/.local/share/grevo-slots/, else "writable/" below the current folder.
std::string writableFolder();

}  // namespace desktop
