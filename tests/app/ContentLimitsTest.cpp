// Values that would crash, hang or break play are refused at load, naming the file, the object
// and the field: each field declares the range it accepts.
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "game/GameContent.h"

namespace app {
namespace {

TEST(ContentLimits, ValuesThatWouldBreakPlayAreLoadErrorsNamingTheField) {
    game::RegisterAllComponents();
    test_support::InstalledWorld world;
    const struct {
        const char* component;
        const char* error;
    } cases[] = {
        // The first blood hit reserved this many particles and died of an allocation failure.
        {R"({"type": "ParticleSystem", "maxParticles": 2147483647})", "ParticleSystem.maxParticles: expected 0..10000, got 2147483647"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": 1000000000}]})", "ParticleSystem.bursts: [0]: count: expected 0..10000, got 1000000000"},
        {R"({"type": "ParticleSystem", "duration": 0})", "ParticleSystem.duration: expected more than 0, got 0"},
        {R"({"type": "Camera", "fieldOfView": 180})", "Camera.fieldOfView: expected more than 0 and less than 180, got 180"},
        {R"({"type": "Camera", "nearClipPlane": 0})", "Camera.nearClipPlane: expected more than 0, got 0"},
        {R"({"type": "Camera", "clearFlags": 7})", "Camera.clearFlags: expected 0..3, got 7"},
        {R"({"type": "SphereCollider", "radius": -1})", "SphereCollider.radius: expected more than 0, got -1"},
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "BoxCollider.size: expected each of 3 more than 0, got 0 at [1]"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "CapsuleCollider.direction: expected 0..2, got 3"},
        {R"({"type": "Rigidbody", "mass": -5})", "Rigidbody.mass: expected at least 0, got -5"},
        {R"({"type": "Text", "fontSize": 100000})", "Text.fontSize: expected 1..512, got 100000"},
        {R"({"type": "Image", "imageType": 2})", "Image.imageType: expected 0..1, got 2"},
        {R"({"type": "Canvas", "referenceResolution": [0, 720]})", "Canvas.referenceResolution: expected each of 2 more than 0, got 0 at [0]"},
        {R"({"type": "FocusBlur", "maxRadius": 1000})", "FocusBlur.maxRadius: expected 0..64, got 1000"},
        {R"({"type": "TrailRenderer", "time": 1e9})", "TrailRenderer.time: expected 0..60, got 1000000000"},
        {R"({"type": "Gun", "ZoomFOVLists": []})", "Gun.ZoomFOVLists: expected at least 1 item, got 0"},
        {R"({"type": "Gun", "BulletNum": 1000000})", "Gun.BulletNum: expected 0..64, got 1000000"},
        {R"({"type": "TimeManager", "slowDownLength": 0})", "TimeManager.slowDownLength: expected more than 0, got 0"},
        {R"({"type": "FPSController", "delayMouse": 0})", "FPSController.delayMouse: expected at least 1, got 0"},
        {R"({"type": "Timer", "timelevel_wise": [60, -1]})", "Timer.timelevel_wise: [1]: expected more than 0 and at most 86400, got -1"},
        {R"({"type": "DamageManager", "hp": 1e18})", "DamageManager.hp: expected integer -2147483648..2147483647, got 1e+18"},
        // A zone's damage (bullet damage times its multiplier) went through an int conversion of
        // a value past an int's range; a level time did the same in the clock's read-out.
        {R"({"type": "AS_Bullet", "Damage": 2147483647})", "AS_Bullet.Damage: expected 1..1000000, got 2147483647"},
        {R"({"type": "Hit_Head", "DamageMult": 1e6})", "Hit_Head.DamageMult: expected 0..1000, got 1000000"},
        {R"({"type": "Timer", "timelevel_wise": [60, 1e12]})", "Timer.timelevel_wise: [1]: expected more than 0 and at most 86400, got 1000000000000"},
        {R"({"type": "Timer", "timelevel_wise": [0]})", "Timer.timelevel_wise: [0]: expected more than 0 and at most 86400, got 0"},
        // A bullet that never flies or dies at once, a rifle that never fires again, a person who
        // runs backwards or at any speed, a body the size of the world: no level can be won.
        {R"({"type": "AS_Bullet", "LifeTime": 0})", "AS_Bullet.LifeTime: expected more than 0 and at most 60, got 0"},
        {R"({"type": "AS_Bullet", "MuzzleVelocity": 0})", "AS_Bullet.MuzzleVelocity: expected more than 0 and at most 10000, got 0"},
        {R"({"type": "Gun", "CooldownTime": 1e30})", "Gun.CooldownTime: expected 0..60, got 1e+30"},
        {R"({"type": "Gun", "FireRate": -1})", "Gun.FireRate: expected 0..60, got -1"},
        {R"({"type": "Enemy", "Speed": -1})", "Enemy.Speed: expected 0..100, got -1"},
        // Placing 2^31 animals on a handful of spawn points never ended.
        {R"({"type": "LevelsContoller", "TargetCount": [2, 2147483647]})", "LevelsContoller.TargetCount: [1]: expected 0..1000, got 2147483647"},
        {R"({"type": "LevelsContoller", "TimeCount": [1e12]})", "LevelsContoller.TimeCount: [0]: expected more than 0 and at most 86400, got 1000000000000"},
        {R"({"type": "NavMeshAgent", "speed": 1e30})", "NavMeshAgent.speed: expected 0..100, got 1e+30"},
        {R"({"type": "CharacterController", "radius": 1e30})", "CharacterController.radius: expected more than 0 and at most 100, got 1e+30"},
    };
    for (const auto& c : cases) {
        const engine::Json scene = {{"objects", {{{"name", "T"}, {"components", {engine::Json::parse(c.component)}}}}}};
        EXPECT_EQ(engine::SceneLoader::Check(world, scene, "scene.json"), std::string("scene.json: /T: ") + c.error);
    }
}

} // namespace
} // namespace app
