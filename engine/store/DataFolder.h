#pragma once
// Where the game keeps its files on this machine.

#include <filesystem>

namespace engine {

/// The folder for the player's saved data. `overrideFolder` wins when not empty (the app's
/// --data-dir); otherwise $XDG_DATA_HOME/sniper when that is an absolute path, else
/// $HOME/.local/share/sniper. The folder is not created here.
std::filesystem::path DataFolder(const std::filesystem::path& overrideFolder = {});

} // namespace engine
