#pragma once
// Targets built in code for the bullet and damage tests: a person standing on the +Z axis whose
// head and body both lie on the line y = 1.6, so one ray along +Z at that height passes through
// the head first and the body 1 unit behind it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_Bullet.h"
#include "game/damage/DamageManager.h"
#include "game/damage/HitDamageZone.h"

namespace targets {

constexpr double kFrame = 1.0 / 60;
/// Height of the line through head and body.
constexpr float kAimHeight = 1.6f;

struct Person {
    engine::GameObject* root = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* body = nullptr;
    game::DamageManager* health = nullptr;
};

/// A person whose head centre is at (x, 1.6, z) and whose body's front is at z + 0.85.
inline Person MakePerson(engine::World& world, const std::string& name, float x, float z) {
    Person p;
    world.BeginBuilding();
    p.root = &world.CreateObject(name);
    p.root->SetTag("Enemy");
    p.root->transform().SetPosition({x, 0, z});
    p.health = &p.root->AddComponent<game::DamageManager>();
    // The body first, so scene order does not already put the head first.
    p.body = &world.CreateObject("Body", &p.root->transform());
    p.body->SetTag("Body");
    p.body->transform().SetLocalPosition({0, 1.0f, 1.0f});
    p.body->AddComponent<engine::BoxCollider>().SetSize({0.5f, 1.4f, 0.3f});
    p.body->AddComponent<game::Hit_Body>();
    p.head = &world.CreateObject("Head", &p.root->transform());
    p.head->SetTag("Head");
    p.head->transform().SetLocalPosition({0, kAimHeight, 0});
    p.head->AddComponent<engine::SphereCollider>().SetRadius(0.15f);
    p.head->AddComponent<game::Hit_Head>();
    world.EndBuilding({p.root});
    return p;
}

/// A plain box collider (a wall, a prop) centred at `position`.
inline engine::GameObject& MakeBox(engine::World& world, const std::string& name, const engine::Vec3& position,
                                   const engine::Vec3& size) {
    engine::GameObject& box = world.CreateObject(name);
    box.transform().SetPosition(position);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    return box;
}

/// A bullet created at `position` facing +Z (or `forward`), not yet launched.
inline game::AS_Bullet& MakeBullet(engine::World& world, const engine::Vec3& position,
                                   const engine::Vec3& forward = {0, 0, 1}, bool gravity = false) {
    world.BeginBuilding();
    engine::GameObject& shot = world.CreateObject("Bullet");
    shot.SetTag("Bullet");
    shot.transform().SetPositionAndRotation(position, engine::math::LookRotation(forward));
    shot.AddComponent<engine::Rigidbody>().SetUseGravity(gravity);
    auto& flight = shot.AddComponent<game::AS_Bullet>();
    flight.SetEnabled(false);
    world.EndBuilding({&shot});
    return flight;
}

/// A preset that records the bullet's reports, in order ("Shoot", "FirstDetected Head", ...).
class RecordingPreset : public game::AS_ActionPreset {
public:
    std::vector<std::string> calls;

    void Shoot(engine::GameObject& bullet) override {
        calls.push_back("Shoot");
        AS_ActionPreset::Shoot(bullet);
    }
    void FirstDetected(game::AS_Bullet& bullet, game::AS_BulletHiter& target, const engine::Vec3& point) override {
        calls.push_back("FirstDetected " + target.gameObject().name());
        AS_ActionPreset::FirstDetected(bullet, target, point);
    }
    void TargetDetected(game::AS_Bullet& bullet, game::AS_BulletHiter& target, const engine::Vec3& point) override {
        calls.push_back("TargetDetected " + target.gameObject().name());
        AS_ActionPreset::TargetDetected(bullet, target, point);
    }
    void TargetHited(game::AS_Bullet& bullet, game::AS_BulletHiter& target, const engine::Vec3& point) override {
        calls.push_back("TargetHited " + target.gameObject().name());
        AS_ActionPreset::TargetHited(bullet, target, point);
    }
    void OnBulletDestroy() override {
        calls.push_back("OnBulletDestroy");
        AS_ActionPreset::OnBulletDestroy();
    }
};

/// An action camera listing one recording preset.
inline RecordingPreset& AddActionCamera(engine::World& world) {
    engine::GameObject& object = world.CreateObject("ActionCamera");
    auto& preset = object.AddComponent<RecordingPreset>();
    object.AddComponent<game::AS_ActionCamera>().ActionPresets.emplace_back(&preset);
    return preset;
}

} // namespace targets
