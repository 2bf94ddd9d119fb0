#pragma once
// The level choices' pictures: each level's opening view over its field (both modes, with the
// interface left out), drawn offscreen and written as content/textures/Level_NN.png, NN the
// combined level index 00..29, and each hunting ground's as Hunt_NN.png, NN its slot 00..14.
// Run again after changing a level's look (scripts/level-pictures.sh).

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct LevelPicturesReport {
    /// The files written.
    std::vector<std::string> written;
    /// What went wrong (no GL context, a level that did not draw, a file not written).
    std::vector<std::string> errors;
};

/// Size of each picture, pixels (the level buttons' shape).
inline constexpr int kLevelPictureWidth = 256;
inline constexpr int kLevelPictureHeight = 160;

LevelPicturesReport WriteLevelPictures(const std::filesystem::path& contentDir);

} // namespace app
