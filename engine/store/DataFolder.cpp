/*
 * Composes the save folder's path from the first source that qualifies, without touching the disk.
 */
#include "engine/store/DataFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DataFolder(const std::filesystem::path& overrideFolder) {
    if (!overrideFolder.empty()) return overrideFolder;
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "sniper";
    // With HOME unset the result is relative, ./.local/share/sniper, and so follows the working
    // directory.
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local" / "share" / "sniper";
}

} // namespace engine
