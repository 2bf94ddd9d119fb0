#pragma once
// Where the game's content folder is, found at run time so that a copied or installed program
// finds its scenes: the folder named by --content, else share/sniper/content beside the program
// (an installed tree: bin/sniper and share/sniper/content), else the checkout it was built from.

#include <filesystem>

#include "engine/core/Result.h"

namespace app {

struct ContentSearch {
    /// --content; when set it is the only place looked at.
    std::filesystem::path given;
    /// The running program's file (see RunningExecutable); empty skips the installed place.
    std::filesystem::path executable;
    /// The checkout's content folder of a developer build; empty skips it.
    std::filesystem::path sourceTree;
};

/// The first of the places above that holds a content folder (one with a scenes/ folder).
/// Otherwise the error lists every place looked at and what was wrong with each.
engine::Result<std::filesystem::path> FindContent(const ContentSearch& search);

/// The file of the running program: the system's answer where it has one, else `argv0`
/// made absolute.
std::filesystem::path RunningExecutable(const char* argv0);

} // namespace app
