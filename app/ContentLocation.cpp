/*
 * Picks the content folder by building an ordered list of candidates and returning the first that
 * WhatIsWrong has no complaint about. Each rejected candidate adds a line with its reason to the
 * error text. RunningExecutable gives the program's own path, from which the installed place can
 * be worked out.
 */
#include "app/ContentLocation.h"

#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

/// Why `folder` is not a content folder, or empty when it is one.
std::string WhatIsWrong(const fs::path& folder) {
    // The error_code overloads keep these tests from throwing; a path that cannot be examined
    // simply reads as false.
    std::error_code error;
    if (!fs::exists(folder, error)) return "no such folder";
    if (!fs::is_directory(folder, error)) return "not a folder";
    if (!fs::is_directory(folder / "scenes", error)) return "no scenes/ folder in it";
    return {};
}

} // namespace

engine::Result<fs::path> FindContent(const ContentSearch& search) {
    struct Place {
        fs::path folder;
        const char* why;
    };
    std::vector<Place> places;
    if (!search.given.empty()) {
        places.push_back({search.given, "given by --content"});
    } else {
        // Going up twice leaves bin: /opt/game/bin/sniper gives /opt/game, then
        // /opt/game/share/sniper/content.
        if (!search.executable.empty())
            places.push_back({search.executable.parent_path().parent_path() / "share" / "sniper" / "content",
                              "beside the program"});
        if (!search.sourceTree.empty()) places.push_back({search.sourceTree, "the source tree"});
    }
    std::string looked;
    for (const Place& place : places) {
        const std::string wrong = WhatIsWrong(place.folder);
        if (wrong.empty()) return place.folder.lexically_normal();
        looked += "\n  " + place.folder.lexically_normal().string() + " (" + place.why + "): " + wrong;
    }
    if (places.empty()) return engine::Result<fs::path>::Failure("cannot find the game's content: no place to look in");
    return engine::Result<fs::path>::Failure("cannot find the game's content; looked in:" + looked);
}

fs::path RunningExecutable(const char* argv0) {
    std::error_code error;
    // /proc/self/exe is a Linux link to the running file; where it cannot be read, argv0 is used.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self;
    if (argv0 == nullptr || *argv0 == '\0') return {};
    fs::path given(argv0);
    fs::path absolute = fs::absolute(given, error);
    return error ? given : absolute;
}

} // namespace app
