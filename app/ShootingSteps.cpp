// Scenario steps that play the rifle: look, fire, zoom, and watch the fields of behaviours.
//
//   {"aim": "Level_01/Targets/Target_A/Armature/Hips/Spine/Chest/Neck/Head/Head"}   turns the view so the crosshair rests on it
//   {"look_at": "Level_01/Targets/Target_A"}    turns the view towards it, as far as the look limits let it
//   {"look_at": "Player", "object": "Level_01/Targets/Target_A"}   turns that object to face it
//   {"press": "Fire1"}, {"hold": "Fire1", "seconds": 0.5}   buttons (Fire1, Fire2, Jump) or keys
//   {"drag": {"from": [0.5, 0.5], "to": [0.6, 0.5], "seconds": 0.3}}   a finger, screen fractions
//   {"scope": 2}                                 raises the scope and selects zoom step 2
//   {"paint": {"ShootingControls/AimDot": [0, 1, 0, 1]}}   sets a widget's colour
//   {"field": "Gun.gunState", "equals": 0}       a behaviour's field (also a check, see FieldSteps)
//   {"account": true}                            prints a running account of the level

#include "app/ShootingSteps.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "app/FieldPath.h"
#include "app/FieldSteps.h"
#include "app/ScenarioLoader.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ShotAccount.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunHanddle.h"

namespace app {
namespace {

/// Finger id of scenario drags (distinct from the taps' and from any real finger).
constexpr int kDragFinger = 11;
/// Frames the aim step runs while it settles the view (the camera sits off the turning point).
constexpr int kAimPasses = 4;
/// How far off the crosshair may rest after aiming, degrees.
constexpr float kAimTolerance = 0.05f;
/// Real seconds the scope step waits for the scope overlay and slider to come up.
constexpr double kScopeTimeout = 3;

std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

void RunFrames(ScenarioContext& context, std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) context.Frame();
}

engine::GameObject& ObjectAt(ScenarioContext& context, const std::string& path) {
    engine::World& world = context.world();
    if (engine::GameObject* object = world.Find(path)) return *object;
    if (world.FindIncludingInactive(path)) throw ScenarioFailure(Quote(path) + " is inactive");
    throw ScenarioFailure(NoObject(context, path));
}

game::FPSController& View() {
    game::FPSController* view = game::FPSController::instance.get();
    if (!view || !view->FPSCamera) throw ScenarioFailure("no view controller with a view camera in the scene");
    return *view;
}

// ---- aim --------------------------------------------------------------------------------------

/// The point to aim at: the middle of the object's collider, else its position.
engine::Vec3 AimPoint(const engine::GameObject& object) {
    if (const auto* collider = object.GetComponent<engine::Collider>(); collider && collider->inWorld()) {
        return collider->bounds().center();
    }
    return object.transform().position();
}

void Aim(ScenarioContext& context, const Json& step) {
    const std::string& path = StringValue(step.at("aim"), "aim");
    const engine::GameObject& target = ObjectAt(context, path);
    game::FPSController& view = View();
    for (int i = 0; i < kAimPasses; ++i) {
        PointViewAt(view, AimPoint(target));
        context.Frame();
    }
    const engine::Transform& camera = view.FPSCamera->transform();
    const float off = engine::math::Angle(camera.forward(), AimPoint(target) - camera.position());
    if (off > kAimTolerance)
        throw ScenarioFailure("the view cannot be turned onto " + Quote(path) + ": the crosshair rests " +
                              fmt::format("{:.2f}", off) + " degrees off (look limits?)");
}

// ---- look_at ----------------------------------------------------------------------------------

/// A point: [x, y, z], or the position of the object at a path.
engine::Vec3 PointOf(ScenarioContext& context, const Json& value, const char* what) {
    if (value.is_array()) {
        if (value.size() != 3) throw ScenarioError(std::string(what) + ": expected [x, y, z] or an object path, got " + Show(value));
        return {static_cast<float>(NumberValue(value[0], what)), static_cast<float>(NumberValue(value[1], what)),
                static_cast<float>(NumberValue(value[2], what))};
    }
    const std::string& path = StringValue(value, what);
    engine::GameObject* object = context.world().FindIncludingInactive(path);
    if (!object) throw ScenarioFailure(NoObject(context, path));
    return object->transform().position();
}

void ValidateLookAt(const Json& step, const LoadCheck&) {
    const Json& target = step.at("look_at");
    if (target.is_array()) {
        if (target.size() != 3) throw ScenarioError("look_at: expected [x, y, z] or an object path, got " + Show(target));
        for (const Json& v : target) NumberValue(v, "look_at");
    } else {
        StringValue(target, "look_at");
    }
    if (step.contains("object")) StringValue(step.at("object"), "look_at.object");
}

/// Turns the player's view (or, with "object", that object) towards a point or an object's
/// position. Unlike aim it neither looks for the collider's middle nor fails at the look limits:
/// the view's own clamps have the last word, as they would under a player's finger.
void LookAt(ScenarioContext& context, const Json& step) {
    const engine::Vec3 point = PointOf(context, step.at("look_at"), "look_at");
    if (step.contains("object")) {
        engine::GameObject& object = ObjectAt(context, step.at("object").get<std::string>());
        object.transform().LookAt(point);
        context.Frame();
        return;
    }
    game::FPSController& view = View();
    for (int i = 0; i < kAimPasses; ++i) {
        PointViewAt(view, point);
        context.Frame();
    }
}

// ---- press, hold, drag ------------------------------------------------------------------------

/// The key that works a button ("Fire1" is also left ctrl, "Fire2" left alt, "Jump" space), or a key by name.
engine::Key KeyFor(const std::string& name) {
    if (name == "Fire1") return engine::Key::LeftControl;
    if (name == "Fire2") return engine::Key::LeftAlt;
    if (name == "Jump") return engine::Key::Space;
    const engine::Key key = engine::KeyFromName(name);
    if (key == engine::Key::None)
        throw ScenarioError("unknown button or key " + Quote(name) + " (buttons: Fire1, Fire2, Jump; or a key name)");
    return key;
}

void Press(ScenarioContext& context, const Json& step) {
    const engine::Key key = KeyFor(StringValue(step.at("press"), "press"));
    engine::Input& input = engine::Input::Of(context.world());
    input.KeyDown(key);
    input.KeyUp(key);
    RunFrames(context, 2);  // held (and pressed) in the first frame, released in the second
}

void ValidatePress(const Json& step, const LoadCheck&) { KeyFor(StringValue(step.at("press"), "press")); }

double HoldSeconds(const Json& step) {
    if (!step.contains("seconds")) throw ScenarioError("hold: needs \"seconds\"");
    return SecondsValue(step.at("seconds"), "hold.seconds", true);
}

void ValidateHold(const Json& step, const LoadCheck&) {
    KeyFor(StringValue(step.at("hold"), "hold"));
    HoldSeconds(step);
}

void Hold(ScenarioContext& context, const Json& step) {
    const engine::Key key = KeyFor(StringValue(step.at("hold"), "hold"));
    const double seconds = HoldSeconds(step);
    engine::Input& input = engine::Input::Of(context.world());
    input.KeyDown(key);
    RunFrames(context, context.FramesFor(seconds));
    input.KeyUp(key);
    context.Frame();
}

engine::Vec2 ScreenFraction(const Json& value, const char* what) {
    if (!value.is_array() || value.size() != 2) throw ScenarioError(std::string("drag.") + what + ": expected [x, y], got " + Show(value));
    return {static_cast<float>(NumberValue(value[0], what)), static_cast<float>(NumberValue(value[1], what))};
}

/// The drag's length in seconds, with its shape checked.
double DragSeconds(const Json& drag) {
    ObjectValue(drag, "drag");
    for (const auto& [key, value] : drag.items())
        if (key != "from" && key != "to" && key != "seconds") throw ScenarioError("drag: unknown key " + Quote(key));
    if (!drag.contains("from") || !drag.contains("to")) throw ScenarioError("drag: needs \"from\" and \"to\"");
    ScreenFraction(drag.at("from"), "from");
    ScreenFraction(drag.at("to"), "to");
    return drag.contains("seconds") ? SecondsValue(drag.at("seconds"), "drag.seconds", true) : 0.2;
}

void ValidateDrag(const Json& step, const LoadCheck&) { DragSeconds(step.at("drag")); }

void Drag(ScenarioContext& context, const Json& step) {
    const Json& drag = step.at("drag");
    const double seconds = DragSeconds(drag);
    const engine::Vec2 screen = context.world().screen().size();
    const engine::Vec2 from = ScreenFraction(drag.at("from"), "from") * screen;
    const engine::Vec2 to = ScreenFraction(drag.at("to"), "to") * screen;
    engine::Input& input = engine::Input::Of(context.world());
    input.FingerDown(kDragFinger, from);
    context.Frame();
    const std::uint64_t frames = std::max<std::uint64_t>(1, context.FramesFor(seconds));
    for (std::uint64_t i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        input.FingerMove(kDragFinger, from + (to - from) * t);
        context.Frame();
    }
    input.FingerUp(kDragFinger, to);
    context.Frame();
}

// ---- scope ------------------------------------------------------------------------------------

void Scope(ScenarioContext& context, const Json& step) {
    const std::int64_t wanted = IntegerValue(step.at("scope"), "scope");
    game::GunHanddle* holder = context.world().FindObjectOfType<game::GunHanddle>();
    game::Gun* rifle = holder ? holder->CurrentGun.get() : nullptr;
    if (!rifle) throw ScenarioFailure("no rifle in the player's hands");
    const auto steps = static_cast<std::int64_t>(rifle->ZoomFOVLists.size());
    if (wanted < 0 || wanted >= steps)
        throw ScenarioFailure("the rifle has zoom steps 0 to " + std::to_string(steps - 1) + ", not " + std::to_string(wanted));
    if (!rifle->Zooming) holder->Zoom();
    engine::Slider* slider = rifle->mainSlider.get();
    if (!slider) throw ScenarioFailure("the rifle has no zoom slider");
    // The slider shows once the rifle view has turned into the scope.
    const std::uint64_t limit = context.FramesFor(kScopeTimeout);
    for (std::uint64_t i = 0; !slider->gameObject().activeInHierarchy() && i < limit; ++i) context.Frame();
    if (!slider->gameObject().activeInHierarchy())
        throw ScenarioFailure("the zoom slider did not show within " + Show(kScopeTimeout) + " s of raising the scope");
    slider->SetValue(static_cast<float>(wanted));
    context.Frame();
    if (rifle->IndexZoom != wanted || !rifle->Zooming)
        throw ScenarioFailure("the rifle is at zoom step " + std::to_string(rifle->IndexZoom) +
                              (rifle->Zooming ? "" : " with the scope down"));
}

// ---- paint ------------------------------------------------------------------------------------

engine::Color PaintColor(const std::string& path, const Json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw ScenarioError(path + ": expected [r, g, b] or [r, g, b, a], got " + Show(value));
    return {static_cast<float>(NumberValue(value[0], path)), static_cast<float>(NumberValue(value[1], path)),
            static_cast<float>(NumberValue(value[2], path)), value.size() == 4 ? static_cast<float>(NumberValue(value[3], path)) : 1.0f};
}

void ValidatePaint(const Json& step, const LoadCheck&) {
    for (const auto& [path, value] : ObjectValue(step.at("paint"), "paint").items()) PaintColor(path, value);
}

void Paint(ScenarioContext& context, const Json& step) {
    for (const auto& [path, value] : step.at("paint").items()) {
        const engine::Color color = PaintColor(path, value);
        engine::GameObject* object = context.world().FindIncludingInactive(path);
        if (!object) throw ScenarioFailure(NoObject(context, path));
        auto* graphic = object->GetComponent<engine::Graphic>();
        if (!graphic) throw ScenarioFailure(Quote(path) + " has no Image or Text");
        graphic->color = color;
    }
}

// ---- field ----------------------------------------------------------------------------------

void FieldStep(ScenarioContext& context, const Json& step) {
    const std::string& name = step.at("field").get_ref<const std::string&>();
    const Json seen = FieldPath::Parse(name).Get(context.world());
    if (auto wanted = Mismatch(seen, step.at("equals"), name)) throw ScenarioFailure(name + " is " + Show(seen) + *wanted);
}

void ValidateFieldStep(const Json& step, const LoadCheck&) {
    if (!step.contains("equals")) throw ScenarioError("field: needs \"equals\"");
    const std::string& name = StringValue(step.at("field"), "field");
    try {
        FieldPath::Parse(name);
    } catch (const ScenarioError& e) {
        throw ScenarioError(std::string("field: ") + e.what());
    }
    Mismatch(Json(), step.at("equals"), name);
}

// ---- account ----------------------------------------------------------------------------------

void Account(ScenarioContext& context, const Json& step) {
    if (!BoolValue(step.at("account"), "account")) return;
    engine::World& world = context.world();
    if (!world.GetSystem<ShotAccount>()) world.AddSystem<ShotAccount>(world, stdout);
}

} // namespace

void PointViewAt(game::FPSController& view, const engine::Vec3& point) {
    const engine::Transform& camera = view.FPSCamera->transform();
    const engine::Transform& pivot = view.FPSmain ? view.FPSmain->transform() : view.transform();
    const engine::Quat parent = pivot.parent() ? pivot.parent()->rotation() : engine::Quat{1, 0, 0, 0};
    const engine::Vec3 local = glm::inverse(parent * view.originalRotation) * engine::math::Normalized(point - camera.position());
    const float yaw = std::atan2(local.x, local.z) * engine::math::kRad2Deg;
    const float pitch = std::asin(engine::math::Clamp(local.y, -1, 1)) * engine::math::kRad2Deg;
    view.rotationX = view.rotationXtemp = yaw;
    // The kick is added on top of the pitch: take off what is left of it, so the view points there now.
    view.rotationY = view.rotationYtemp = pitch - view.stunY;
}

void RegisterShootingScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddStep("aim", {Aim, {}, false, [](const Json& step, const LoadCheck&) { StringValue(step.at("aim"), "aim"); }});
    table.AddStep("look_at", {LookAt, {"object"}, false, ValidateLookAt});
    table.AddStep("press", {Press, {}, false, ValidatePress});
    table.AddStep("hold", {Hold, {"seconds"}, false, ValidateHold});
    table.AddStep("drag", {Drag, {}, false, ValidateDrag});
    table.AddStep("scope", {Scope, {}, false, [](const Json& step, const LoadCheck&) { IntegerValue(step.at("scope"), "scope"); }});
    table.AddStep("paint", {Paint, {}, false, ValidatePaint});
    table.AddStep("field", {FieldStep, {"equals"}, false, ValidateFieldStep});
    table.AddStep("account", {Account, {}, false, [](const Json& step, const LoadCheck&) { BoolValue(step.at("account"), "account"); }});
}

} // namespace app
