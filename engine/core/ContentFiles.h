#pragma once
// Listing content folders: every loader reads its files in name order, so loading (and every
// error it reports) is the same on every machine.

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

/// The regular files of `folder` whose extension is `extension` (".json"), in name order.
/// A missing or unreadable folder gives none.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, std::string_view extension);

} // namespace engine
