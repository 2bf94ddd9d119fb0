// Nav meshes: which colliders a level's mesh is cut from, the builder's refusals, and baked
// meshes read back (or refused) from their files.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/Assets.h"
#include "engine/anim/Animation.h"
#include "engine/core/Mover.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// The tests here place their boxes before they first ask the surface for its mesh, since that call
// is what builds the mesh or loads the bake.
class NavMeshTest : public test::NavFixture {};

struct Walks : Behaviour, Mover {
    void StopMoving() override {}
};

// The excluded colliders nearly all sit on the same spot, so one wrongly counted shows twice: as
// 12 extra triangles and as a blocked walk through the middle.
TEST_F(NavMeshTest, ALevelsMeshIsCutFromTheCollidersThatStayPut) {
    // Every one of these would block the middle of the field if it counted.
    GameObject& trigger = Box("Trigger", {0, 1, 0}, {3, 2, 3});
    trigger.GetComponent<BoxCollider>()->SetTrigger(true);
    // A body that physics can push may leave its place, so it must not cut a hole that would stay
    // behind.
    Box("Crate", {0, 1, 0}, {3, 2, 3}).AddComponent<Rigidbody>();
    GameObject& walker = world.CreateObject("Walker", &level.transform());
    walker.AddComponent<Walks>();
    // The collider sits on a child while the Mover is on the parent, so the exclusion has to reach
    // down the hierarchy. The same holds for Body below Animation.
    Box("Hitbox", {0, 1, 0}, {3, 2, 3}, &walker.transform());
    // The box is a mere 0.1 wide, so a blocked middle would come from the controller's capsule;
    // the box itself would still show in the triangle count.
    Box("Capsule", {0, 1, 0}, {0.1f, 0.1f, 0.1f}).AddComponent<CharacterController>();
    GameObject& person = world.CreateObject("Person", &level.transform());
    person.AddComponent<Animation>();
    Box("Body", {0, 1, 0}, {3, 2, 3}, &person.transform());
    Box("Off", {0, 1, 0}, {3, 2, 3}).GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Hidden", {0, 1, 0}, {3, 2, 3}).SetActive(false);
    Box("OtherLayer", {0, 1, 0}, {3, 2, 3}).SetLayer(5);
    // This clears bit 5 and leaves the other layers in. It has to be set before the geometry is
    // collected or the mesh is asked for.
    surface->layerMask = ~LayerBit(5);

    // These do count: a box, and a sphere taken as its box.
    Box("Pillar", {10, 2, 10}, {2, 4, 2});
    GameObject& ball = world.CreateObject("Ball", &level.transform());
    ball.transform().SetPosition({-10, 1, -10});
    // With its centre at height 1 the ball rests on the ground, and its box covers -11 to -9 in x
    // and z.
    ball.AddComponent<SphereCollider>().SetRadius(1);

    const NavMeshGeometry geometry = NavMeshGeometry::FromStaticColliders(level, surface->layerMask);
    // A box has six faces of two triangles each, so three boxes give 36.
    EXPECT_EQ(geometry.triangleCount(), 3u * 12u);  // ground, pillar, ball

    const std::shared_ptr<const NavMesh>& mesh = surface->navMesh();
    ASSERT_TRUE(mesh);
    // The excluded boxes reach from -1.5 to 1.5 in x, so this line would run through them if they
    // counted.
    EXPECT_TRUE(mesh->StraightWalkable({-5, 0, 0}, {5, 0, 0}));
    // The pillar covers 9 to 11 in x and z, right across this line; the next line crosses the
    // ball's box in the same way.
    EXPECT_FALSE(mesh->StraightWalkable({7, 0, 10}, {13, 0, 10}));
    EXPECT_FALSE(mesh->StraightWalkable({-13, 0, -10}, {-7, 0, -10}));
    // An inactive level still collects what it will hold once switched on.
    level.SetActive(false);
    EXPECT_EQ(NavMeshGeometry::FromStaticColliders(level, surface->layerMask).triangleCount(), 36u);
}

TEST_F(NavMeshTest, PathsAndRandomPointsStayOnTheMesh) {
    Box("Wall", {0, 1, 0}, {30, 2, 1});
    const std::shared_ptr<const NavMesh>& mesh = surface->navMesh();
    ASSERT_TRUE(mesh);
    const NavMeshPath path = mesh->CalculatePath({-5, 0, -5}, {-5, 0, 5});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The fewest corners possible are the start, two at the wall's end and the goal.
    EXPECT_GE(path.corners.size(), 4u);  // round one end of the wall and back
    // The wall ends at x = -15, and a walker of radius 0.4 passes it at -15.4, which is 10.4 from
    // the start in x and 5 in z. Each leg is then about 11.54 long, 23.08 together, less 0.5 for
    // the coarseness of the mesh.
    EXPECT_GT(path.length(), 2 * std::hypot(10.4f, 5.0f) - 0.5f);
    EXPECT_EQ(mesh->CalculatePath({-5, 0, -5}, {0, 25, 0}).status, NavPathStatus::Invalid);

    // The fixed seed gives the same 200 points on every run.
    Random random(7);
    int acrossTheWall = 0;
    for (int i = 0; i < 200; ++i) {
        // Near the wall: half the disc lies beyond it, out of a straight walk's reach.
        std::optional<Vec3> p = mesh->RandomPointAround({8, 0, -1.5f}, 4, random);
        ASSERT_TRUE(p);
        EXPECT_LE(test::NavLevel::Flat(*p, {8, 0, -1.5f}), 4.001f);
        // The wall's near face is at z = -0.5 and the walker's radius keeps the mesh back to about
        // -0.9; the limit leaves 0.05 for cell rounding.
        EXPECT_LT(p->z, -0.85f);
        EXPECT_NEAR(p->y, 0, 0.15f);
        if (p->z > -1.3f) ++acrossTheWall;  // cut short at the wall's edge
    }
    EXPECT_GT(acrossTheWall, 10);

    // A straight walk goes all the way in the open, stops short of the wall, and needs a start
    // on the mesh.
    const std::optional<Vec3> open = mesh->StraightWalkEnd({-5, 0, -5}, {5, 3, -5});
    ASSERT_TRUE(open);
    // The target was given at height 3, so the comparison is flat; the height of the result comes
    // from the mesh, as the next check shows.
    EXPECT_NEAR(test::NavLevel::Flat(*open, {5, 0, -5}), 0, 1e-3f);
    EXPECT_NEAR(open->y, 0, 0.15f);
    const std::optional<Vec3> blocked = mesh->StraightWalkEnd({2, 0, -5}, {2, 0, 5});
    ASSERT_TRUE(blocked);
    // An unchanged x means the walk ends at the wall and does not slide along it.
    EXPECT_NEAR(blocked->x, 2, 1e-3f);
    EXPECT_LT(blocked->z, -0.85f);
    EXPECT_GT(blocked->z, -1.3f);
    EXPECT_FALSE(mesh->StraightWalkEnd({0, 25, 0}, {5, 0, 5}));
}

TEST_F(NavMeshTest, TheBuilderSaysWhyItMadeNoMesh) {
    NavMeshSettings settings;
    NavMeshGeometry ground;
    // The box is centred half a metre down and is 1 high, so its top is the plane y = 0.
    ground.AddBox(Mat4(1.0f), {0, -0.5f, 0}, {10, 1, 10});
    NavMeshGeometry wallOnly;
    // This post has triangles, unlike the empty geometry, but its top is 0.2 by 0.2 and leaves a
    // walker no room. The two cases must give different errors.
    wallOnly.AddBox(Mat4(1.0f), {0, 0, 0}, {0.2f, 10, 0.2f});
    NavMeshSettings tinyCells = settings;
    tinyCells.cellSize = 0.01f;
    NavMeshSettings steep = settings;
    steep.agentMaxSlope = 95;

    struct Case {
        const NavMeshGeometry* geometry;
        const NavMeshSettings* settings;
        const char* error;
    };
    const NavMeshGeometry empty;
    for (const Case& c : {Case{&empty, &settings, "no static colliders to build a nav mesh from"},
                          Case{&wallOnly, &settings, "the geometry has no ground a walker of these settings can stand on"},
                          Case{&ground, &tinyCells, "cellSize 0.01 is outside 0.05..5"},
                          Case{&ground, &steep, "agentMaxSlope 95 is outside 0..90"}}) {
        Result<std::vector<std::uint8_t>> built = BuildNavMeshData(*c.geometry, *c.settings);
        ASSERT_FALSE(built);
        EXPECT_EQ(built.error(), c.error);
    }
    // The same ground passes with the default settings, so the two range errors above come from
    // the settings alone.
    EXPECT_TRUE(BuildNavMeshData(ground, settings));
}

TEST_F(NavMeshTest, ABakeReadsBackAndABrokenOneIsRefusedSayingWhy) {
    const NavMeshGeometry geometry = NavMeshGeometry::FromStaticColliders(level);
    Result<std::vector<std::uint8_t>> tile = BuildNavMeshData(geometry, surface->settings);
    ASSERT_TRUE(tile);
    NavMeshBake bake;
    bake.name = "Level";
    // The fingerprint is taken over the geometry and the settings together, so it must use the
    // same settings the tile was built with.
    bake.fingerprint = geometry.Fingerprint(surface->settings);
    bake.tile = tile.value();
    const std::vector<std::uint8_t> bytes = bake.Serialize();

    Result<NavMeshBake> back = NavMeshBake::Parse("Level", bytes);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->fingerprint, bake.fingerprint);
    EXPECT_EQ(back->tile, bake.tile);
    ASSERT_TRUE(back->Mesh());
    EXPECT_EQ(back->Mesh().value()->polygonCount(), NavMesh::FromData(bake.tile).value()->polygonCount());

    // Each call damages a fresh copy, so every case differs from the good bytes in one place.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = bytes;
        b[at] = value;
        return b;
    };
    // The tile is the last thing in the file, so cutting 10 bytes leaves its announced size intact
    // and the tile 10 short.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 10);
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // Byte 0 begins the NAVB letters. Byte 4 comes right after them and belongs to the version, so
    // writing 9 there turns version 1 into 9.
    for (const Case& c : {Case{changed(0, 'X'), "not a baked nav mesh (no NAVB header)"},
                          Case{changed(4, 9), "bake version 9 (this build reads 1): bake it again"},
                          Case{truncated, "tile of " + std::to_string(bake.tile.size()) + " bytes announced, " +
                                              std::to_string(bake.tile.size() - 10) + " present"}}) {
        Result<NavMeshBake> refused = NavMeshBake::Parse("Level", c.bytes);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), c.error);
    }
    // The length matches a real tile, so the refusal has to come from the contents.
    std::vector<std::uint8_t> notATile(bake.tile.size(), 0);
    EXPECT_EQ(NavMesh::CheckData(notATile), "nav mesh data is not a Detour tile");

    // A surface with a bake loads it and builds nothing.
    world.assets().Add("Level", std::make_shared<NavMeshBake>(back.value()));
    surface->bake = "Level";
    Box("Wall", {0, 1, 0}, {30, 2, 1});  // not in the bake
    std::vector<std::string> lines;
    // A surface that builds its own mesh at load logs a line about it, so an empty log shows that
    // nothing was built.
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    ASSERT_TRUE(surface->navMesh());
    // This line crosses the wall added above. It is walkable because the mesh comes from the bake,
    // which was made before the wall.
    EXPECT_TRUE(surface->navMesh()->StraightWalkable({0, 0, -5}, {0, 0, 5}));
    EXPECT_TRUE(lines.empty());
    // The fingerprint tells a bake from the level it no longer matches.
    EXPECT_NE(NavMeshGeometry::FromStaticColliders(level).Fingerprint(surface->settings), bake.fingerprint);
}

TEST_F(NavMeshTest, AContentFolderOfBakesLoadsEachByItsNameAndNamesTheBrokenOnes) {
    // The seed and the fixture's address in the name keep test processes running side by side out
    // of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("navmesh-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder);
    NavMeshBake bake;
    bake.tile = BuildNavMeshData(NavMeshGeometry::FromStaticColliders(level), surface->settings).value();
    for (const char* name : {"Level_A", "Level_B"}) {
        // Both files hold the same tile, so the fingerprint, made from the name, is what tells
        // them apart after loading.
        bake.fingerprint = std::hash<std::string>{}(name);
        ASSERT_EQ(WriteNavMeshBake(bake, folder / (std::string(name) + ".navmesh")), "");
    }
    { std::ofstream(folder / "Broken.navmesh") << "NAVB"; }

    // A broken file adds an error and does not stop the others from loading.
    const std::vector<std::string> errors = LoadNavMeshFolder(world, folder);
    EXPECT_EQ(errors, std::vector<std::string>{(folder / "Broken.navmesh").string() + ": not a baked nav mesh (no NAVB header)"});
    for (const char* name : {"Level_A", "Level_B"}) {
        std::shared_ptr<NavMeshBake> loaded = world.assets().Find<NavMeshBake>(name);
        ASSERT_TRUE(loaded) << name;
        // No name was set on the bake before it was written, so the loaded one takes it from the
        // file name without its extension.
        EXPECT_EQ(loaded->name, name);
        EXPECT_EQ(loaded->fingerprint, std::hash<std::string>{}(name));
    }
    EXPECT_FALSE(world.assets().Find<NavMeshBake>("Broken"));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine
