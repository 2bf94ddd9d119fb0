/*
 * Stores a nav mesh tile as a small binary file and brings it back. Serialize and Parse are mirror
 * images of one layout, so a change to either needs the same change in the other.
 * LoadNavMeshFolder parses each file and adds the good ones to the world's assets; the Detour mesh
 * itself is built on the first call of Mesh.
 */
#include "engine/nav/NavMeshBake.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'N', 'A', 'V', 'B'};
// Magic at byte 0, version at 4, fingerprint at 8 and tile size at 16; the tile follows from byte
// 20.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 4;

// Writes the lowest byte first whatever the machine's own order: 0x0102 in 4 bytes becomes 02 01
// 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetLittleEndian(const std::uint8_t* in, int bytes) {
    std::uint64_t value = 0;
    // Widened before the shift, since a byte promoted to int could not be shifted by 32 or more.
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

} // namespace

std::vector<std::uint8_t> NavMeshBake::Serialize() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutLittleEndian(out, kVersion, 4);
    PutLittleEndian(out, fingerprint, 8);
    PutLittleEndian(out, tile.size(), 4);
    out.insert(out.end(), tile.begin(), tile.end());
    return out;
}

// The length is tested first because every later read relies on a full header, and the version
// before the fields whose layout it governs. The fingerprint is handed on without being compared
// to anything.
Result<NavMeshBake> NavMeshBake::Parse(std::string name, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return Result<NavMeshBake>::Failure("not a baked nav mesh (no NAVB header)");
    const auto version = static_cast<std::uint32_t>(GetLittleEndian(bytes.data() + 4, 4));
    if (version != kVersion)
        return Result<NavMeshBake>::Failure(fmt::format("bake version {} (this build reads {}): bake it again", version, kVersion));
    const std::uint64_t size = GetLittleEndian(bytes.data() + 16, 4);
    // The tile must fill the rest of the file exactly: a 120-byte file has to announce 100.
    // Truncated files and files with extra bytes both fail.
    if (size != bytes.size() - kHeaderSize)
        return Result<NavMeshBake>::Failure(
            fmt::format("tile of {} bytes announced, {} present", size, bytes.size() - kHeaderSize));
    NavMeshBake bake;
    bake.name = std::move(name);
    bake.fingerprint = GetLittleEndian(bytes.data() + 8, 8);
    bake.tile.assign(bytes.begin() + kHeaderSize, bytes.end());
    return bake;
}

// Callers after the first success share one mesh and its query object. A failure is not
// remembered, so the next call tries again.
Result<std::shared_ptr<NavMesh>> NavMeshBake::Mesh() const {
    if (mesh_) return mesh_;
    Result<std::shared_ptr<NavMesh>> made = NavMesh::FromData(tile);
    if (made) mesh_ = made.value();
    return made;
}

// A bad file adds a message and is skipped, so the others still load. The file name without its
// extension becomes the asset's name.
std::vector<std::string> LoadNavMeshFolder(World& world, const std::filesystem::path& directory) {
    std::vector<std::string> errors;
    for (const auto& file : FilesIn(directory, ".navmesh")) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            errors.push_back(fmt::format("{}: cannot be read", file.string()));
            continue;
        }
        Result<NavMeshBake> bake = NavMeshBake::Parse(file.stem().string(), bytes);
        if (!bake) {
            errors.push_back(fmt::format("{}: {}", file.string(), bake.error()));
            continue;
        }
        // A tile Detour cannot read is as bad as a broken header: say so at load, not in play.
        if (std::string problem = NavMesh::CheckData(bake->tile); !problem.empty()) {
            errors.push_back(fmt::format("{}: {}", file.string(), problem));
            continue;
        }
        // Copied out first, because the bake is moved from in the same call that passes the name.
        std::string name = bake->name;
        world.assets().Add(std::move(name), std::make_shared<NavMeshBake>(std::move(bake.value())));
    }
    return errors;
}

std::string WriteNavMeshBake(const NavMeshBake& bake, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> bytes = bake.Serialize();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the test after it also catches a write that
    // fails only then. A folder that could not be created shows up here too, as a file that did
    // not open.
    out.close();
    if (!out) return fmt::format("{}: cannot be written", file.string());
    return {};
}

} // namespace engine
