/*
 * Collects the regular files directly inside one folder that have a given extension.
 */
#include "engine/core/ContentFiles.h"

#include <algorithm>

namespace engine {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, std::string_view extension) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == extension) files.push_back(entry.path());
    // directory_iterator visits entries in an unspecified order, so this sort is what makes the
    // result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace engine
