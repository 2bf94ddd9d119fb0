#include "app/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "app/GameHost.h"
#include "app/ShotAccount.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/AnimalAI.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/camRAy.h"
#include "game/damage/DamageCharacter.h"
#include "game/damage/DamageManager.h"
#include "game/damage/HitDamageZone.h"
#include "game/damage/Hit_Civilian.h"
#include "game/level/Timer.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"
#include "game/ui/BriefingTypewriter.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/ui/TypingText1.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace app {
namespace {

namespace math = engine::math;

/// Finger id of the bot's taps (no real finger uses it).
constexpr int kBotFinger = 9;
/// Share of the angle left that each frame's look input asks for (the rest comes next frame).
constexpr float kSteerGain = 0.5f;
/// Degrees off the target at which the unscoped turn hands over to the scope.
constexpr float kCoarseAim = 1.5f;
/// Real seconds the bot reads the whole briefing before it taps OK.
constexpr float kReadingSeconds = 1.5f;
/// Frames between two taps on the same button or two presses of the scope button.
constexpr int kRetryFrames = 12;
/// Frames of held breath before a shot (the sway eases out by a tenth per frame).
constexpr int kBreathFrames = 30;
/// Seconds of simulated time the bot spends on one aim before it chooses again.
constexpr double kAimPatience = 8;
/// Game seconds from the trigger to the bullet's flight (plain shot 0.01, camera launch 0.045).
constexpr float kLaunchDelay = 0.03f;
/// The view turns less than this per frame (degrees) when it is at rest.
constexpr float kRestTurn = 0.002f;
/// Largest share of the screen height a whole person should fill through the scope.
constexpr float kPersonScreenShare = 1.0f / 6.0f;
/// Zone sizes (radii) by which a target moves over the bullet's flight past which the bot aims at
/// its body rather than its head.
constexpr float kRunnerLead = 2;
/// Height of a person, metres.
constexpr float kPersonHeight = 1.8f;
/// A game time scale at least this high is normal play (not slow motion, pause or an end).
constexpr float kPlayTimeScale = 0.99f;

// The C libraries' float versions of these are off by a last bit now and then, each on other
// inputs (the browser build's and the desktop's differ); worked in double and rounded once, the
// angles come out the same on every platform, so the bot aims and fires alike everywhere.
float Atan2(float y, float x) { return static_cast<float>(std::atan2(double{y}, double{x})); }
float Asin(float x) { return static_cast<float>(std::asin(double{x})); }
float Atan(float x) { return static_cast<float>(std::atan(double{x})); }

float Yaw(const engine::Vec3& v) { return Atan2(v.x, v.z) * math::kRad2Deg; }
float Pitch(const engine::Vec3& v) { return Asin(math::Clamp(v.y, -1, 1)) * math::kRad2Deg; }

game::Gun* Rifle() {
    game::Gun* gun = game::Gun::instance.get();
    return gun && gun->Active ? gun : nullptr;
}

/// The camera the rifle fires from (the bullet starts there, along its forward axis).
engine::Transform* Eye() {
    game::Gun* gun = Rifle();
    if (gun && gun->NormalCamera) return &gun->NormalCamera->transform();
    game::FPSController* view = game::FPSController::instance.get();
    return view && view->FPSCamera ? &view->FPSCamera->transform() : nullptr;
}

/// The view controller's turning frame: yaw and pitch are measured in it.
engine::Quat LookFrame(const game::FPSController& view) {
    const engine::Transform& pivot = view.FPSmain ? view.FPSmain->transform() : view.transform();
    const engine::Quat parent = pivot.parent() ? pivot.parent()->rotation() : engine::Quat{1, 0, 0, 0};
    return parent * view.originalRotation;
}

bool PlayerPart(const engine::GameObject& object) {
    if (object.tag() == "Player") return true;
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().tag() == "Player") return true;
    return false;
}

const game::AS_BulletHiter* ZoneOf(const engine::Collider& collider) {
    return collider.gameObject().GetComponent<game::AS_BulletHiter>();
}

bool BelongsTo(const engine::Collider& collider, const game::DamageManager& target) {
    const game::AS_BulletHiter* zone = ZoneOf(collider);
    return zone && zone->RootObject.get() == &target.gameObject();
}

float ZoneRadius(const engine::Collider& collider) {
    const engine::Vec3 e = collider.bounds().extents();
    return std::max(0.02f, std::min({e.x, e.y, e.z}));
}

/// Where a zone is this frame: its object's position (moved every frame by animation) plus the
/// collider's offset from it. The collider's own bounds follow only at physics steps, which come
/// at their own rate, so they jump against the frames.
engine::Vec3 ZoneCentre(const engine::Collider& collider) {
    return collider.transform().position() + collider.transform().rotation() * (collider.center() * collider.transform().lossyScale());
}

bool Alive(const game::DamageManager* target) {
    return target && target->hp >= 1 && !target->killed && target->gameObject().activeInHierarchy();
}

} // namespace

LevelBot::LevelBot(engine::World& world) : world_(world) {}

LevelBot::~LevelBot() { ReleaseInputs(); }

// ---- Input ------------------------------------------------------------------------------------

void LevelBot::ReleaseInputs() {
    engine::Input* input = engine::Input::Find(world_);
    if (!input) return;
    input->SetAxisValue("Mouse X", 0);
    input->SetAxisValue("Mouse Y", 0);
}

void LevelBot::Press(engine::Key key) {
    engine::Input& input = engine::Input::Of(world_);
    input.KeyDown(key);
    input.KeyUp(key);  // Input splits the release into the next frame: one frame held and down
}

void LevelBot::Hold(engine::Key key, bool held) {
    engine::Input& input = engine::Input::Of(world_);
    if (held) {
        input.KeyDown(key);
    } else {
        input.KeyUp(key);
    }
}

bool LevelBot::TapObjectiveOk() {
    const game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    if (!screen || !screen->ObjectivePanel || !screen->ObjectivePanel->activeInHierarchy()) return false;
    engine::UiSystem& ui = engine::UiSystem::Of(world_);
    for (engine::Button* button : screen->ObjectivePanel->GetComponentsInChildren<engine::Button>()) {
        if (!button->IsInteractable()) continue;
        const auto centre = ui.ScreenCentre(button->gameObject());
        if (!centre || ui.SelectableAt(*centre) != button) continue;
        engine::Input& input = engine::Input::Of(world_);
        input.FingerDown(kBotFinger, *centre);
        input.FingerUp(kBotFinger, *centre);
        return true;
    }
    return false;
}

// ---- Looking ----------------------------------------------------------------------------------

float LevelBot::Steer(const engine::Vec3& point, float gain) {
    game::FPSController* view = game::FPSController::instance.get();
    engine::Transform* eye = Eye();
    if (!view || !eye) return 180;
    const engine::Quat toLocal = glm::inverse(LookFrame(*view));
    const engine::Vec3 current = toLocal * eye->forward();
    const engine::Vec3 wanted = toLocal * math::Normalized(point - eye->position());
    const float delay = std::max(1.0f, view->delayMouse);
    const float errors[2] = {math::DeltaAngle(Yaw(current), Yaw(wanted)), Pitch(wanted) - Pitch(current)};
    const float wantedAngles[2] = {Yaw(wanted), Pitch(wanted)};
    const float perUnit[2] = {view->sensitivityX * view->sensitivityXMult, view->sensitivityY * view->sensitivityYMult};
    const char* axes[2] = {"Mouse X", "Mouse Y"};
    engine::Input& input = engine::Input::Of(world_);
    for (int i = 0; i < 2; ++i) {
        AxisTurn& turn = turns_[i];
        // A moving aim point turns the wanted direction every frame: that turn is asked for as it
        // comes, and led by the frames the view takes to ease onto what it is given.
        if (wantedKnown_) turn.rate = math::Lerp(turn.rate, math::DeltaAngle(turn.lastWanted, wantedAngles[i]), 0.5f);
        turn.lastWanted = wantedAngles[i];
        // The look controller applies an input in the frame after it was read, and then closes
        // 1/delayMouse of the gap each frame: what has been asked for and not shown yet.
        turn.gap = (turn.gap + turn.applying) * (1 - 1 / delay);
        const float owed = turn.gap + turn.asked;
        turn.applying = turn.asked;
        // The last hundredths (a controller that reacts a frame sooner or later) are closed slowly.
        if (std::fabs(errors[i]) < 1) turn.integral = math::Clamp(turn.integral + 0.05f * errors[i], -0.05f, 0.05f);
        const float ask = turn.rate + gain * (errors[i] + delay * turn.rate - owed) + turn.integral;
        turn.asked = 0;
        if (std::fabs(perUnit[i]) < 1e-6f) continue;
        input.SetAxisValue(axes[i], ask / perUnit[i]);
        turn.asked = ask;
    }
    wantedKnown_ = true;
    return math::Angle(current, wanted);
}

bool LevelBot::ViewSteady() const { return lastTurn_ < kRestTurn; }

// ---- Targets ----------------------------------------------------------------------------------

LevelBot::Path LevelBot::TracePath(const engine::Vec3& eye, const engine::Vec3& direction,
                                   const game::DamageManager& target, float targetDistance) const {
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(world_, eye, direction, 2000, engine::kIgnoreWalkThruLayers);
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    Path path;
    const engine::RaycastHit* first = nullptr;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider || PlayerPart(hit.collider->gameObject())) continue;
        if (!first) first = &hit;
        // The bullet strikes everything its ray meets in the step of its first hit.
        if (hit.distance > std::max(first->distance, targetDistance) + kPassThrough) break;
        if (hit.collider->gameObject().GetComponent<game::Hit_Civilian>()) return path;
    }
    // A zone that does no harm (an animal's flank, a helmet) in front of the kill zones only
    // scares the target: the bullet must strike a zone that damages it first.
    path.onTarget = first && BelongsTo(*first->collider, target) &&
                    first->collider->gameObject().GetComponent<game::HitDamageZone>() != nullptr;
    // Something short of the target stops the bullet; past it the ray may go on (a lead).
    path.clear = path.onTarget || !first || first->distance > targetDistance - 0.5f;
    return path;
}

engine::Collider* LevelBot::ClearZone(game::DamageManager& target, const engine::Vec3& eye) {
    std::vector<game::HitDamageZone*> zones = target.gameObject().GetComponentsInChildren<game::HitDamageZone>();
    // Kill zones (head) first, then the rest (body).
    std::stable_sort(zones.begin(), zones.end(), [](const auto* a, const auto* b) {
        return (a->Suffix == game::DamageManager::kKillShot) > (b->Suffix == game::DamageManager::kKillShot);
    });
    for (game::HitDamageZone* zone : zones) {
        auto* collider = zone->gameObject().GetComponent<engine::Collider>();
        if (!collider || !collider->enabled() || !collider->inWorld()) continue;
        const engine::Vec3 centre = ZoneCentre(*collider);
        if (TracePath(eye, math::Normalized(centre - eye), target, math::Distance(eye, centre)).onTarget) return collider;
    }
    return nullptr;
}

bool LevelBot::ChooseTarget() {
    engine::Transform* eye = Eye();
    if (!eye) return false;
    const engine::Vec3 from = eye->position();
    const engine::Vec3 forward = eye->forward();
    float best = 1e9f;
    bool bestCharging = false;
    aim_ = {};
    for (game::DamageManager* target : world_.FindObjectsOfType<game::DamageManager>()) {
        if (!Alive(target)) continue;
        // An animal coming for the hunter goes first, the nearest of them.
        const auto* mind = target->gameObject().GetComponent<engine::AnimalAI>();
        const bool charging = mind && mind->aggressive && mind->state() == engine::AnimalAI::State::Attack;
        if (bestCharging && !charging) continue;
        engine::Collider* zone = ClearZone(*target, from);
        if (!zone) continue;
        // Otherwise the one nearest the crosshair: the least turning.
        const float rank = charging ? math::Distance(from, ZoneCentre(*zone)) : math::Angle(forward, ZoneCentre(*zone) - from);
        if (charging == bestCharging && rank >= best) continue;
        best = rank;
        bestCharging = charging;
        aim_.target = target;
        aim_.zone = zone;
    }
    return aim_.target && aim_.zone;
}

void LevelBot::TrackTarget(float gameSeconds) {
    if (!aim_.target) return;
    // The target's own position, not its zone's: a zone on a bone bobs with every step, its
    // owner moves smoothly along its way.
    const engine::Vec3 position = aim_.target->transform().position();
    if (aim_.tracked && gameSeconds > 0) {
        aim_.velocity = math::Lerp(aim_.velocity, (position - aim_.lastPosition) / gameSeconds, 0.5f);
    }
    aim_.lastPosition = position;
    aim_.tracked = true;
}

engine::Vec3 LevelBot::AimPoint() const {
    const engine::Vec3 centre = ZoneCentre(*aim_.zone);
    const engine::Transform* eye = Eye();
    if (!eye) return centre;
    const float flight = math::Distance(eye->position(), centre) / bulletSpeed_ + kLaunchDelay;
    return centre + aim_.velocity * flight;
}

void LevelBot::WantZoomFor(float distance) {
    const game::Gun* gun = Rifle();
    if (!gun || gun->ZoomFOVLists.empty()) return;
    // The widest step in which a whole person fills no more than a sixth of the screen height.
    const float person = 2 * Atan(kPersonHeight / 2 / std::max(distance, 1.0f)) * math::kRad2Deg;
    const float fov = person / kPersonScreenShare;
    wantedZoom_ = static_cast<int>(gun->ZoomFOVLists.size()) - 1;
    for (std::size_t i = 0; i < gun->ZoomFOVLists.size(); ++i) {
        if (gun->ZoomFOVLists[i] <= fov) {
            wantedZoom_ = static_cast<int>(i);
            break;
        }
    }
}

bool LevelBot::ScopeUp() const {
    const game::Gun* gun = Rifle();
    return gun && gun->Zooming && gun->crossHairOwnUse && gun->crossHairOwnUse->gameObject().activeInHierarchy();
}

bool LevelBot::AimRayGreen() const {
    const game::camRAy* ray = world_.FindObjectOfType<game::camRAy>();
    if (!ray || !ray->simpleAim) return false;
    const engine::Color c = ray->simpleAim->color;
    return c.r == 0 && c.g == 1 && c.b == 0;
}

// ---- The frame ----------------------------------------------------------------------------------

bool LevelBot::finished() const { return phase_ == Phase::Ended; }

std::string LevelBot::activity() const {
    const std::string who = aim_.target ? engine::PathOf(aim_.target->gameObject()) : std::string("nobody");
    switch (phase_) {
    case Phase::Briefing: return "reading the briefing";
    case Phase::Choose: return "looking for a target with a clear shot";
    case Phase::Turn: return "turning to " + who;
    case Phase::Scope: return "raising the scope on " + who;
    case Phase::Aim: return "aiming at " + who;
    case Phase::Shot: return "waiting for the rifle after a shot at " + who;
    case Phase::Ended: return trouble_.empty() ? "done" : trouble_;
    }
    return {};
}

void LevelBot::BeforeFrame() {
    firing_ = false;
    ReleaseInputs();
    ++frameInPhase_;
    if (engine::Transform* eye = Eye()) {
        lastTurn_ = math::Angle(lastForward_, eye->forward());
        // lastForward_ is updated after steering (Steer compares against it).
    }
    auto next = [this](Phase phase) {
        phase_ = phase;
        frameInPhase_ = 0;
    };
    auto endFrame = [this] {
        if (engine::Transform* eye = Eye()) lastForward_ = eye->forward();
    };

    const game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    if (!screen) return endFrame();
    if (screen->levelEnded()) {
        if (breathHeld_) Hold(engine::Key::LeftShift, breathHeld_ = false);
        next(Phase::Ended);
        return endFrame();
    }
    if (phase_ == Phase::Briefing) {
        // In a scene with an aim ray the bot waits for its mark before a shot.
        aimRay_ = world_.FindObjectOfType<game::camRAy>() != nullptr;
        // GameStarted may still be set by the level played before: the panel tells.
        const bool briefingUp = screen->ObjectivePanel && screen->ObjectivePanel->activeInHierarchy();
        if (!briefingUp && game::GlobalScripts::GameStarted) {
            next(Phase::Choose);
            return endFrame();
        }
        // The briefing is read to its end, with a moment to take it in, before OK.
        bool typed = briefingUp;
        if (briefingUp)
            for (const game::BriefingTypewriter* line : screen->ObjectivePanel->GetComponentsInChildren<game::BriefingTypewriter>())
                typed = typed && line->Complete_Text.size() >= line->CharText.size();
        readSeconds_ = typed ? readSeconds_ + world_.time().realDeltaTime() : 0;
        if (readSeconds_ >= kReadingSeconds && frameInPhase_ % kRetryFrames == 1) TapObjectiveOk();
        return endFrame();
    }

    game::Gun* gun = Rifle();
    engine::Transform* eye = Eye();
    const bool inPlay = game::GlobalScripts::GameStarted && gun && eye && gun->NormalCamera &&
                        gun->NormalCamera->enabled() && world_.time().timeScale() >= kPlayTimeScale;
    if (!inPlay) return endFrame();
    // Leading a mover needs the speed of this rifle's bullets, as its bullet template gives it.
    if (gun->Bullets.get() != speedOf_) {
        speedOf_ = gun->Bullets.get();
        engine::Result<float> speed = speedOf_ ? MuzzleVelocityOf(*speedOf_)
                                               : engine::Result<float>::Failure("the rifle has no bullet template");
        if (!speed) {
            trouble_ = "reading the rifle's bullet: " + speed.error();
            next(Phase::Ended);
            return endFrame();
        }
        bulletSpeed_ = speed.value();
    }
    if (!atPost_ && ViewSteady()) atPost_ = true;
    const double dt = world_.time().deltaTime();

    switch (phase_) {
    case Phase::Briefing:
    case Phase::Ended:
        break;
    case Phase::Choose:
        turns_[0] = turns_[1] = {};
        wantedKnown_ = false;
        readyLastFrame_ = false;
        if (ChooseTarget()) {
            WantZoomFor(math::Distance(eye->position(), ZoneCentre(*aim_.zone)));
            next(Phase::Turn);
        }
        break;
    case Phase::Turn:
        if (!Alive(aim_.target.get()) || !aim_.zone) {
            next(Phase::Choose);
            break;
        }
        TrackTarget(static_cast<float>(dt));
        if (Steer(AimPoint(), kSteerGain) < kCoarseAim) next(Phase::Scope);
        break;
    case Phase::Scope:
        if (!Alive(aim_.target.get()) || !aim_.zone) {
            next(Phase::Choose);
            break;
        }
        TrackTarget(static_cast<float>(dt));
        Steer(AimPoint(), kSteerGain);
        if (!gun->Zooming) {
            if (frameInPhase_ % kRetryFrames == 1) Press(engine::Key::LeftAlt);  // Fire2
        } else if (gun->IndexZoom != wantedZoom_) {
            if (frameInPhase_ % 2 == 0) engine::Input::Of(world_).MouseScroll(gun->IndexZoom < wantedZoom_ ? 1.0f : -1.0f);
            if (frameInPhase_ > 4 * kRetryFrames) wantedZoom_ = gun->IndexZoom;  // the wheel does not reach it
        } else if (ScopeUp()) {
            if (!breathHeld_) Hold(engine::Key::LeftShift, breathHeld_ = true);
            next(Phase::Aim);
        }
        break;
    case Phase::Aim: {
        if (!Alive(aim_.target.get()) || !aim_.zone || !gun->Zooming || frameInPhase_ * dt > kAimPatience) {
            next(Phase::Choose);
            break;
        }
        TrackTarget(static_cast<float>(dt));
        const engine::Vec3 centre = ZoneCentre(*aim_.zone);
        const float distance = math::Distance(eye->position(), centre);
        const float zoneRadius = ZoneRadius(*aim_.zone);
        // Only motion across the line of sight moves the target off the crosshair; one that runs
        // straight at the hunter stays on it.
        const engine::Vec3 sight = math::Normalized(centre - eye->position());
        const engine::Vec3 across = aim_.velocity - sight * glm::dot(aim_.velocity, sight);
        const float lead = math::Magnitude(across) * (distance / bulletSpeed_ + kLaunchDelay);
        // A target that moves a good deal over the bullet's flight is running, and bobs as it
        // goes: its body is the surer mark.
        if (lead > kRunnerLead * zoneRadius) {
            for (auto* zone : aim_.target->gameObject().GetComponentsInChildren<game::HitDamageZone>()) {
                auto* collider = zone->gameObject().GetComponent<engine::Collider>();
                if (collider && collider->enabled() && zone->gameObject().tag() == "Body" &&
                    ZoneRadius(*collider) > ZoneRadius(*aim_.zone))
                    aim_.zone = collider;
            }
        }
        const float off = Steer(AimPoint(), kSteerGain);
        const float radius = Atan(zoneRadius / std::max(distance, 1.0f)) * math::kRad2Deg;
        const Path path = TracePath(eye->position(), eye->forward(), *aim_.target, distance);
        // Leading a target by more than its zone takes the crosshair off it: the aim ray cannot
        // mark it, so the shot is a plain one, taken without waiting for the mark.
        const bool leading = lead > kAimFraction * zoneRadius;
        const bool ready = frameInPhase_ >= kBreathFrames && gun->gunState == game::Gun::Ready && gun->AmmoIn > 0 &&
                           off < kAimFraction * radius && path.clear &&
                           (leading || (path.onTarget && (!aimRay_ || AimRayGreen())));
        // The trigger is squeezed on the second frame in a row that all holds: the view is on the
        // aim point and staying there (at rest, or keeping up with a moving target).
        if (ready && readyLastFrame_) {
            Press(engine::Key::LeftControl);  // Fire1
            firing_ = true;
            next(Phase::Shot);
        }
        readyLastFrame_ = ready;
        break;
    }
    case Phase::Shot:
        if (breathHeld_) Hold(engine::Key::LeftShift, breathHeld_ = false);
        if (frameInPhase_ < 3 || gun->bullet || gun->gunState != game::Gun::Ready || !ViewSteady()) break;
        if (gun->Clip <= 1 && gun->AmmoIn > 0) {
            Press(engine::Key::R);  // top the magazine up before the next target
            frameInPhase_ = 0;
            break;
        }
        next(Phase::Choose);
        break;
    }
    endFrame();
}

// ---- Playing levels headless -------------------------------------------------------------------

engine::Result<float> MuzzleVelocityOf(const engine::Template& bullet) {
    using Speed = engine::Result<float>;
    const nlohmann::json* description = bullet.description();
    if (!description) return Speed::Failure(fmt::format("template \"{}\" is built by code; its bullet speed cannot be read", bullet.name()));
    const auto components = description->find("components");
    if (components != description->end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (!component.is_object() || component.value("type", "") != "AS_Bullet") continue;
            const auto speed = component.find("MuzzleVelocity");
            // The loader has checked the field; left out, the bullet keeps its own default.
            if (speed == component.end()) return game::AS_Bullet().MuzzleVelocity;
            return speed->get<float>();
        }
    }
    return Speed::Failure(fmt::format("template \"{}\" has no AS_Bullet component on its root, so its bullet speed is unknown", bullet.name()));
}

engine::Result<std::vector<BotLevel>> ParseBotLevels(std::string_view text) {
    constexpr int kSlots = game::GlobalScripts::kSlotsPerMode;
    std::vector<BotLevel> levels;
    auto number = [](const std::string& digits, int below) -> std::optional<int> {
        std::size_t used = 0;
        int index = -1;
        try {
            index = std::stoi(digits, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (digits.empty() || used != digits.size() || index < 0 || index >= below) return std::nullopt;
        return index;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item(text.substr(start, comma - start));
        start = comma + 1;
        if (item == "all" || item == "mode1" || item == "mode2") {
            const int from = item == "mode2" ? kSlots : 0;
            const int to = item == "mode1" ? kSlots : 2 * kSlots;
            for (int i = from; i < to; ++i) levels.push_back({i, false});
            continue;
        }
        if (item == "hunting") {
            for (int i = 0; i < kSlots; ++i) levels.push_back({i, true});
            continue;
        }
        const bool hunting = !item.empty() && item.front() == 'h';
        const std::optional<int> index = number(hunting ? item.substr(1) : item, hunting ? kSlots : 2 * kSlots);
        if (!index)
            return engine::Result<std::vector<BotLevel>>::Failure(
                fmt::format("--levels: expected all, mode1, mode2, a level 0..29 (mode 1 is 0..14, mode 2 is "
                            "15..29), hunting or a hunting level h0..h14, got \"{}\"",
                            item));
        levels.push_back({*index, hunting});
    }
    return levels;
}

namespace {

/// Simulated seconds a level may take before the bot gives up on it (time limits are at most
/// two minutes; slow motion stretches them).
constexpr double kLevelSecondsCap = 600;

/// The title the level's objective panel types.
std::string LevelTitle(const engine::World& world, const BotLevel& level) {
    if (!level.hunting) return std::string(game::TypingText1::Titles()[static_cast<std::size_t>(level.index)]);
    // The hunting scene types its own titles, one per slot.
    const game::TypingText1* title = world.FindObjectOfType<game::TypingText1>();
    const std::size_t slot = static_cast<std::size_t>(level.index);
    return title && slot < title->slotMessages.size() ? title->slotMessages[slot] : std::string("hunt");
}

BotLevelResult PlayLevel(GameHost& host, ShotAccount& account, const BotLevel& level) {
    engine::World& world = host.world();
    const int slot = level.index % game::GlobalScripts::kSlotsPerMode;
    // What the mode and level panels (or the hunting choice) leave behind for the level's scene.
    host.store().SetInt("Mode", level.hunting || level.index < game::GlobalScripts::kSlotsPerMode ? 1 : 2);
    game::GlobalScripts::CurrLevelIndex = slot;
    host.OpenScene(level.hunting ? game::HuntingRoad::kScene : "Game_Play");

    BotLevelResult result;
    result.level = level.index;
    result.hunting = level.hunting;
    result.title = LevelTitle(world, level);
    LevelBot bot(world);
    const std::uint64_t cap = static_cast<std::uint64_t>(kLevelSecondsCap / host.frameSeconds());
    bool started = false;
    for (; result.frames < cap && !bot.finished(); ++result.frames) {
        bot.BeforeFrame();
        host.Frame();
        if (!started && game::GlobalScripts::GameStarted) started = true;
        // A mission's later objective brings its own targets in: count them as they come.
        if (started) result.targets = std::max(result.targets, account.kills() + game::GlobalScripts::totalEnemy);
    }
    const game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    result.won = screen && screen->successPanel && screen->successPanel->activeInHierarchy();
    if (!result.won) {
        result.reason = screen && screen->failedText && screen->failedPanel && screen->failedPanel->activeInHierarchy()
                            ? screen->failedText->text
                            : "the bot gave up while " + bot.activity();
        // The panel gives no reason when the hunter is killed (nor at time-up).
        const game::DamageCharacter* hunter = nullptr;
        if (engine::GameObject* player = world.FindWithTag("Player")) hunter = player->GetComponent<game::DamageCharacter>();
        if (result.reason.empty() && hunter && hunter->currentHealth <= 0) result.reason = "the player was killed";
    }
    result.shots = account.shots();
    result.bulletCameraShots = account.bulletCameraShots();
    result.kills = account.kills();
    result.civilianShot = game::Hit_Civilian::CivilianDead;
    if (const game::Timer* timer = game::Timer::timemanager.get()) result.timeLeft = timer->time;
    return result;
}

} // namespace

std::vector<BotLevelResult> RunBotLevels(const BotOptions& options) {
    HostOptions hostOptions;
    hostOptions.contentDir = options.contentDir;
    hostOptions.seed = options.seed;
    hostOptions.echoLog = options.echoLog;
    GameHost host(hostOptions, std::make_unique<engine::MemoryStore>());
    ShotAccount& account = host.world().AddSystem<ShotAccount>(host.world(), options.account ? stdout : nullptr);
    std::vector<BotLevelResult> results;
    for (const BotLevel& level : options.levels) results.push_back(PlayLevel(host, account, level));
    return results;
}

std::string BotTable(const std::vector<BotLevelResult>& results) {
    std::size_t titleWidth = 5;
    for (const BotLevelResult& r : results) titleWidth = std::max(titleWidth, r.title.size());
    std::string table = fmt::format("{:<7} {:<{}}  {:<8} {:>5} {:>5} {:>9} {:>13}\n", "level", "title", titleWidth, "result",
                                    "shots", "kills", "time left", "bullet camera");
    for (const BotLevelResult& r : results) {
        const int mode = r.level < game::GlobalScripts::kSlotsPerMode ? 1 : 2;
        const std::string level = r.hunting ? fmt::format("h{:02}", r.level)
                                            : fmt::format("{:02} {}-{:02}", r.level, mode, r.level % game::GlobalScripts::kSlotsPerMode);
        table += fmt::format("{:<7} {:<{}}  {:<8} {:>5} {:>5} {:>7.1f} s {:>13}\n", level, r.title, titleWidth,
                             r.won ? "won" : "FAILED", r.shots, fmt::format("{}/{}", r.kills, r.targets), r.timeLeft, r.bulletCameraShots);
        if (!r.won) table += fmt::format("        {}\n", r.reason.empty() ? "(time up)" : r.reason);
        if (r.civilianShot) table += "        a civilian was shot\n";
    }
    return table;
}

} // namespace app
