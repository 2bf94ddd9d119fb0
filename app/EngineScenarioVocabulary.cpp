// Scenario steps and checks that need nothing of the game: time, taps, keys and the wheel,
// conditions, repeats, the store, screenshots, the event stream, objects and widgets, the clocks
// and the audio pause.

#include <cmath>

#include "app/NumberForm.h"
#include "app/ScenarioLoader.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioVocabulary.h"
#include "app/TextForm.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowHost.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

using Kind = EventRecorder::Kind;

/// Finger id of scenario taps (any id no real finger of the headless host uses).
constexpr int kTapFinger = 7;
/// How long wait_until waits without a "timeout", in seconds.
constexpr double kDefaultTimeout = 10;

// JSON quoting escapes quotes, backslashes and line breaks, so names with odd characters stay
// readable on one line of a message.
std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

/// Runs `parse` over the value (each path of an object of paths, when `perEntry`), for validators.
Validator Each(const char* what, std::function<void(const std::string& key, const Json& expected)> parse) {
    // The parsed value is thrown away: only an exception matters here. The lambda keeps the
    // pointer what, not the text, so callers pass string literals.
    return [what, parse](const Json& value, const LoadCheck&) {
        for (const auto& [key, expected] : ObjectValue(value, what).items()) parse(key, expected);
    };
}

// ---- Steps --------------------------------------------------------------------------------------

void RunFrames(ScenarioContext& context, std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) context.Frame();
}

void Wait(ScenarioContext& context, const Json& step) { RunFrames(context, context.FramesFor(SecondsValue(step.at("wait"), "wait"))); }
// Calls the same reader as the step, so a bad value is refused before the run; the result itself
// is not needed.
void ValidateWait(const Json& step, const LoadCheck&) { SecondsValue(step.at("wait"), "wait"); }

void Frames(ScenarioContext& context, const Json& step) {
    // The lower bound of 0 keeps a negative count from becoming a huge unsigned one.
    RunFrames(context, static_cast<std::uint64_t>(CountValue(step.at("frames"), "frames", 0, ScenarioLimits::kStepFrames)));
}
void ValidateFrames(const Json& step, const LoadCheck&) { CountValue(step.at("frames"), "frames", 0, ScenarioLimits::kStepFrames); }

/// A tap at the centre of an active, interactable widget, as a finger: down, then up. Input
/// shows the press in the first frame and the release (the click) in the second.
void Tap(ScenarioContext& context, const Json& step) {
    const std::string& path = StringValue(step.at("tap"), "tap");
    engine::World& world = context.world();
    // Find skips inactive objects, so the second, wider lookup tells an inactive object from a
    // wrong path.
    engine::GameObject* object = world.Find(path);
    if (!object) {
        if (world.FindIncludingInactive(path)) throw ScenarioFailure(Quote(path) + " is inactive");
        throw ScenarioFailure("no object " + Quote(path) + " in scene " + Quote(world.activeScene()));
    }
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    auto centre = ui.ScreenCentre(*object);
    if (!centre) throw ScenarioFailure(Quote(path) + " has no RectTransform");
    // The path may name a part of a control, such as the label inside a button, so the search goes
    // up through the parents.
    auto* own = object->GetComponentInParent<engine::Selectable>();
    if (!own) throw ScenarioFailure(Quote(path) + " is not a control (no Button or Slider on it or above it)");
    if (!own->IsInteractable()) throw ScenarioFailure(Quote(path) + " is not interactable");
    // Looks up what a finger at this point would really reach. If a popup covers the button,
    // reached is not own, and the step fails with the path of the covering graphic instead of
    // tapping the wrong control.
    engine::Selectable* reached = ui.SelectableAt(*centre);
    if (reached != own) {
        engine::Graphic* top = ui.RaycastTarget(*centre);
        throw ScenarioFailure("a tap at the centre of " + Quote(path) + " reaches " +
                              (top ? Quote(engine::PathOf(top->gameObject())) : std::string("nothing")) +
                              (reached ? "" : " (no interactable control)"));
    }
    engine::Input& input = engine::Input::Of(world);
    // Both events go in before a frame runs. Input shows them one frame apart, so two frames are
    // needed; with one, the click would not have happened when the next step starts.
    input.FingerDown(kTapFinger, *centre);
    input.FingerUp(kTapFinger, *centre);
    RunFrames(context, 2);
}

Validator StringStep(const char* name) {
    return [name](const Json& step, const LoadCheck&) { StringValue(step.at(name), name); };
}

// Shared by the step and its validator, so both use the same default and the same limits.
double Timeout(const Json& step) { return step.contains("timeout") ? SecondsValue(step.at("timeout"), "timeout") : kDefaultTimeout; }

void WaitUntil(ScenarioContext& context, const Json& step) {
    const Json& condition = step.at("wait_until");
    const double timeout = Timeout(step);
    const std::uint64_t limit = context.FramesFor(timeout);
    // Evaluate returns nothing when the condition holds, otherwise a text saying what was seen
    // instead. Testing before the first frame means that a condition already true costs no frames.
    auto seen = context.Evaluate(condition);
    // The condition is tested after each frame, so a limit of 600 gives at most 600 frames and 601
    // tests, and a condition that comes true in the last frame still passes.
    for (std::uint64_t i = 0; seen && i < limit; ++i) {
        context.Frame();
        seen = context.Evaluate(condition);
    }
    if (seen) throw ScenarioFailure("timed out after " + Show(timeout) + " s: " + *seen);
}
// Covers only the timeout; it does not look at the condition.
void ValidateWaitUntil(const Json& step, const LoadCheck&) { Timeout(step); }

void Expect(ScenarioContext& context, const Json& step) {
    // One test of the current state, with no frame run; wait_until is the step for something still
    // to come.
    if (auto seen = context.Evaluate(step.at("expect"))) throw ScenarioFailure(*seen);
}

/// {"repeat": n, "steps": [...]}: the steps n times over (checked once, before the run).
void Repeat(ScenarioContext& context, const Json& step) {
    const std::int64_t rounds = CountValue(step.at("repeat"), "repeat", 0, ScenarioLimits::kRepeats);
    // Read once before the loop, so every round runs its steps under the same prefix.
    const std::string prefix = context.nestedPrefix();
    for (std::int64_t round = 1; round <= rounds; ++round) {
        try {
            context.RunSteps(step.at("steps"), prefix);
        } catch (const ScenarioFailure& e) {
            // Each enclosing repeat adds its own round, innermost first: a failure can end in ",
            // in round 2 of 3, in round 1 of 5", where the inner loop was in round 2 and the outer
            // in round 1.
            throw ScenarioFailure(std::string(e.what()) + ", in round " + std::to_string(round) + " of " + std::to_string(rounds));
        }
    }
}
void ValidateRepeat(const Json& step, const LoadCheck&) { CountValue(step.at("repeat"), "repeat", 0, ScenarioLimits::kRepeats); }

/// {"store": {"Coins": 500, "Unlocked": null}}: writes (null: deletes) store keys mid-run, as
/// another session of the game would have. Writes are recorded like the game's own.
void StoreStep(ScenarioContext& context, const Json& step) {
    engine::KeyValueStore& store = context.host().store();
    // Goes over the value without checking that it is an object; ValidateStoreStep has done that
    // before the run.
    for (const auto& [key, value] : step.at("store").items()) {
        if (value.is_null())
            store.DeleteKey(key);
        else
            store.SetInt(key, StoreValue(value, key));
    }
}
void ValidateStoreStep(const Json& step, const LoadCheck&) {
    // null asks for deletion and has no value to check.
    for (const auto& [key, value] : ObjectValue(step.at("store"), "store").items())
        if (!value.is_null()) StoreValue(value, "store." + key);
}

/// {"restart": "MainMenu"}: the game quits and starts again as its next run would (its statics
/// back to their start, a new world), on the same saved progress, and opens that scene.
void RestartStep(ScenarioContext& context, const Json& step) { context.RestartGame(StringValue(step.at("restart"), "restart")); }
void ValidateRestart(const Json& step, const LoadCheck& check) {
    const std::string& scene = StringValue(step.at("restart"), "restart");
    // A check without a world cannot know the scenes, so it tests only that the name is a string.
    if (check.world && !check.world->HasScene(scene))
        throw ScenarioError("restart: no scene named " + Quote(scene) + " in the content");
}

/// {"scroll": n}: n notches of the mouse wheel (away from the user > 0) in one frame.
void Scroll(ScenarioContext& context, const Json& step) {
    engine::Input::Of(context.world()).MouseScroll(static_cast<float>(NumberValue(step.at("scroll"), "scroll")));
    context.Frame();
}
void ValidateScroll(const Json& step, const LoadCheck&) {
    const double notches = NumberValue(step.at("scroll"), "scroll");
    // The limit applies to both directions and includes its ends.
    if (std::fabs(notches) > static_cast<double>(ScenarioLimits::kEvents))
        throw ScenarioError("scroll: expected -" + std::to_string(ScenarioLimits::kEvents) + ".." + std::to_string(ScenarioLimits::kEvents) +
                            " notches, got " + Show(step.at("scroll")));
}

// Used by the step and its validator, so an unknown name stops the scenario before it runs.
// Key::None is KeyFromName's answer for a name it does not know.
engine::Key KeyNamed(const Json& value) {
    const std::string& name = StringValue(value, "key");
    const engine::Key key = engine::KeyFromName(name);
    if (key == engine::Key::None)
        throw ScenarioError("key: unknown key " + Quote(name) + " (a..z, 0..9, space, return, escape, backspace, tab, left shift, ...)");
    return key;
}

/// {"key": "Escape"} presses a key (two frames: held, then released); with "seconds" holds it.
void KeyStep(ScenarioContext& context, const Json& step) {
    const engine::Key key = KeyNamed(step.at("key"));
    engine::Input& input = engine::Input::Of(context.world());
    input.KeyDown(key);
    // A held key is released only after all its frames have run, and one more frame lets the game
    // see the release.
    if (step.contains("seconds")) {
        RunFrames(context, context.FramesFor(SecondsValue(step.at("seconds"), "seconds", true)));
        input.KeyUp(key);
        context.Frame();
        return;
    }
    // Down and up are both queued before a frame, as for a tap, so two frames are needed to show
    // the press and then the release.
    input.KeyUp(key);
    RunFrames(context, 2);
}
void ValidateKey(const Json& step, const LoadCheck&) {
    KeyNamed(step.at("key"));
    if (step.contains("seconds")) SecondsValue(step.at("seconds"), "seconds", true);
}

/// {"screenshot": "shot.png"}: draws one more frame and writes it as a PNG. Headless runs have
/// nothing to draw with: the step says so and the run goes on.
void Screenshot(ScenarioContext& context, const Json& step) {
    const std::string& file = StringValue(step.at("screenshot"), "screenshot");
    engine::WindowHost* window = context.window();
    if (!window) {
        context.Note("screenshot " + Quote(file) + " skipped: no renderer in a headless run (run the scenario with --window)");
        return;
    }
    // This frame goes to the host directly, not through context.Frame() as in waits and taps; the
    // picture is then captured before Present is called.
    context.host().Frame();
    const engine::Texture picture = window->renderer().Capture(window->context().drawableWidth(), window->context().drawableHeight());
    window->context().Present();
    // SavePng answers with an empty text on success; anything else is the reason and fails the
    // step.
    if (const std::string error = picture.SavePng(file); !error.empty()) throw ScenarioFailure(error);
    context.Note("screenshot written: " + file);
}
void ValidateScreenshot(const Json& step, const LoadCheck&) {
    const std::string& file = StringValue(step.at("screenshot"), "screenshot");
    // The ending is compared by case, so shot.PNG is refused.
    if (!file.ends_with(".png")) throw ScenarioError("screenshot: expected a file name ending in .png, got " + Quote(file));
}

// ---- Checks -------------------------------------------------------------------------------------

std::string Recent(const EventRecorder& events, Kind kind) {
    const auto& recent = events.recent(kind);
    if (recent.empty()) return "none yet";
    std::string list;
    // At most the last six are listed: with 10 entries skip is 4, and indexes 4 to 9 are shown.
    // The size is compared first because 4 - 6 in unsigned arithmetic would wrap to a huge number.
    const std::size_t skip = recent.size() > 6 ? recent.size() - 6 : 0;
    for (std::size_t i = skip; i < recent.size(); ++i) list += (list.empty() ? "" : ", ") + Quote(recent[i].text);
    return "latest: " + list;
}

/// Entries of a kind whose text the form accepts.
std::size_t Matching(const EventRecorder& events, Kind kind, const TextForm& form) {
    // An exact text can be looked up directly. Other forms go through the recorded texts and add
    // up the counts of those accepted: one seen 3 times and another seen twice give 5.
    if (form.exact()) return events.Count(kind, form.text());
    std::size_t n = 0;
    events.ForEachText(kind, [&](const std::string& text, std::size_t count) { n += form.Holds(text) ? count : 0; });
    return n;
}

Check Seen(Kind kind, const char* what) {
    // The lambda is the check itself, run at each evaluation: nothing means it passed, a text says
    // why not. The latest entries are added to that text so that a near miss, such as a misspelt
    // name, can be spotted.
    return [kind, what](ScenarioContext& context, const Json& value) -> std::optional<std::string> {
        const TextForm form = TextForm::Parse(value, what);
        if (Matching(context.events(), kind, form) > 0) return std::nullopt;
        return std::string("no ") + what + " " + form.Expected() + " (" + Recent(context.events(), kind) + ")";
    };
}
Validator SeenValidator(const char* what) {
    return [what](const Json& value, const LoadCheck&) { TextForm::Parse(value, what); };
}

Check Counted(Kind kind, const char* what) {
    return [kind, what](ScenarioContext& context, const Json& value) -> std::optional<std::string> {
        // Every text listed must have its count, and the first that differs is reported. Expecting
        // 0 asks that the text has not been seen.
        for (const auto& [text, count] : ObjectValue(value, what).items()) {
            const NumberForm expected = NumberForm::Parse(count, text);
            const std::size_t seen = context.events().Count(kind, text);
            if (!expected.Holds(static_cast<double>(seen)))
                return Quote(text) + " seen " + std::to_string(seen) + " times, not " + expected.Expected();
        }
        return std::nullopt;
    };
}
Validator CountedValidator(const char* what) {
    return Each(what, [](const std::string& text, const Json& count) { NumberForm::Parse(count, text); });
}

std::optional<std::string> StoreCheck(ScenarioContext& context, const Json& value) {
    const engine::KeyValueStore& store = context.host().store();
    for (const auto& [key, expected] : ObjectValue(value, "store").items()) {
        // null asks for an absent key, so a stored 0 fails this check.
        if (expected.is_null()) {
            if (store.HasKey(key)) return "store key " + Quote(key) + " holds " + std::to_string(store.GetInt(key));
            continue;
        }
        const NumberForm want = NumberForm::Parse(expected, key);
        // Presence comes first, so an expected 0 does not pass just because the key is missing.
        if (!store.HasKey(key)) return "store key " + Quote(key) + " is absent, not " + want.Expected();
        if (!want.Holds(store.GetInt(key)))
            return "store key " + Quote(key) + " holds " + std::to_string(store.GetInt(key)) +
                   (expected.is_object() ? ", expected " + want.Expected() : "");
    }
    return std::nullopt;
}
Validator StoreValidator() {
    return Each("store", [](const std::string& key, const Json& expected) {
        if (!expected.is_null()) NumberForm::Parse(expected, key);
    });
}

std::optional<std::string> ActiveCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "active").items()) {
        const bool want = BoolValue(expected, path);
        // Inactive objects must be found too, or an object switched off would be reported as
        // missing.
        const engine::GameObject* object = context.world().FindIncludingInactive(path);
        if (!object) return NoObject(context, path);
        // activeInHierarchy also depends on the parents: a panel switched on under a hidden canvas
        // counts as inactive, and the next line says so instead of blaming the panel.
        if (object->activeInHierarchy() == want) continue;
        if (want && object->activeSelf()) return Quote(path) + " is active itself but under an inactive parent";
        return Quote(path) + (want ? " is inactive" : " is active");
    }
    return std::nullopt;
}

std::optional<std::string> ExistsCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "exists").items()) {
        const bool want = BoolValue(expected, path);
        // Activity plays no part: an inactive object still exists, so expecting false fails until
        // it is gone from the scene.
        if ((context.world().FindIncludingInactive(path) != nullptr) == want) continue;
        return want ? NoObject(context, path) : Quote(path) + " is still in the scene";
    }
    return std::nullopt;
}

/// The widget of type T on the object at `path`, or (in `missing`) why there is none.
template <class T>
const T* WidgetOn(ScenarioContext& context, const std::string& path, const char* kind, std::string& missing) {
    // missing is filled exactly when the result is null, so callers return it as their message at
    // once. The pointer belongs to the object and is used only within the check.
    const engine::GameObject* object = context.world().FindIncludingInactive(path);
    if (!object) {
        missing = NoObject(context, path);
        return nullptr;
    }
    // Looks on the object itself; a tap, by contrast, also searches its parents. So a text check
    // must name the label, not the button around it.
    const T* widget = object->GetComponent<T>();
    if (!widget) missing = Quote(path) + " has no " + kind;
    return widget;
}

std::optional<std::string> TextCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "text").items()) {
        const TextForm want = TextForm::Parse(expected, path);
        std::string missing;
        const auto* text = WidgetOn<engine::Text>(context, path, "Text", missing);
        if (!text) return missing;
        if (!want.Holds(text->text)) return Quote(path) + " reads " + Quote(text->text) + (want.exact() ? "" : ", expected " + want.Expected());
    }
    return std::nullopt;
}

engine::Color ColorValue(const std::string& path, const Json& expected) {
    if (!expected.is_array() || expected.size() < 3 || expected.size() > 4)
        throw ScenarioError(path + ": expected [r, g, b] or [r, g, b, a], got " + Show(expected));
    // Three numbers mean an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    return {static_cast<float>(NumberValue(expected[0], path)), static_cast<float>(NumberValue(expected[1], path)),
            static_cast<float>(NumberValue(expected[2], path)),
            expected.size() == 4 ? static_cast<float>(NumberValue(expected[3], path)) : 1.0f};
}

std::optional<std::string> ColorCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "color").items()) {
        const engine::Color want = ColorValue(path, expected);
        std::string missing;
        const auto* graphic = WidgetOn<engine::Graphic>(context, path, "Text or Image", missing);
        if (!graphic) return missing;
        const engine::Color c = graphic->color;
        // Each channel may differ by 0.0001: for an expected 0.5, 0.50005 passes and 0.5002 fails.
        // One channel outside is enough to fail.
        if (!Near(c.r, want.r, 1e-4) || !Near(c.g, want.g, 1e-4) || !Near(c.b, want.b, 1e-4) || !Near(c.a, want.a, 1e-4))
            return Quote(path) + " is coloured " + Show(Json::array({c.r, c.g, c.b, c.a}));
    }
    return std::nullopt;
}

std::optional<std::string> FillCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "fill").items()) {
        // The tolerance of 1e-4 leaves room for the rounding of a fill held as a float.
        const NumberForm want = NumberForm::Parse(expected, path, 1e-4);
        std::string missing;
        const auto* image = WidgetOn<engine::Image>(context, path, "Image", missing);
        if (!image) return missing;
        const float fill = image->fillAmount();
        if (!want.Holds(fill)) return Quote(path) + " is filled to " + Show(fill) + (expected.is_object() ? ", expected " + want.Expected() : "");
    }
    return std::nullopt;
}

std::optional<std::string> SceneCheck(ScenarioContext& context, const Json& value) {
    const std::string& want = StringValue(value, "scene");
    const std::string& active = context.world().activeScene();
    if (active == want) return std::nullopt;
    return "the active scene is " + Quote(active);
}

std::optional<std::string> SceneLoadsCheck(ScenarioContext& context, const Json& value) {
    const NumberForm want = NumberForm::Parse(value, "scene_loads");
    // The total is over all scene events, so loading the same scene twice counts as 2.
    const std::size_t loads = context.events().Total(Kind::Scene);
    if (want.Holds(static_cast<double>(loads))) return std::nullopt;
    return std::to_string(loads) + " scene loads so far, not " + want.Expected() + " (" + Recent(context.events(), Kind::Scene) + ")";
}

// With a relative tolerance of 1e-5, an expected 1e-7 allows a difference of only 1e-12. A fixed
// 1e-5 would accept a scale of 0 there, so a frozen game could pass as one in slow motion.
std::optional<std::string> TimeScaleCheck(ScenarioContext& context, const Json& value) {
    // Scales run from 1e-7 to 1: compare relative to the value expected.
    const NumberForm want = NumberForm::Parse(value, "time_scale", 1e-5, true);
    const double scale = context.world().time().timeScale();
    if (want.Holds(scale)) return std::nullopt;
    return "the time scale is " + Show(scale) + (value.is_object() ? ", expected " + want.Expected() : "");
}
Validator NumberValidator(const char* what) {
    return [what](const Json& value, const LoadCheck&) { NumberForm::Parse(value, what); };
}

/// The physics step follows the time scale: a failure names both.
std::optional<std::string> PhysicsStepCheck(ScenarioContext& context, const Json& value) {
    // Relative here as well: an expected step of 0.02 s allows 2e-7 s either way.
    const NumberForm want = NumberForm::Parse(value, "physics_step", 1e-5, true);
    const double step = context.world().time().physicsStep();
    if (want.Holds(step)) return std::nullopt;
    return "the physics step is " + Show(step) + " s at time scale " + Show(context.world().time().timeScale()) +
           (value.is_object() ? ", expected " + want.Expected() : "");
}

std::optional<std::string> AudioPausedCheck(ScenarioContext& context, const Json& value) {
    const bool want = BoolValue(value, "audio_paused");
    const bool paused = engine::AudioSystem::Of(context.world()).paused();
    if (paused == want) return std::nullopt;
    return paused ? "all audio is paused" : "audio is not paused";
}

/// {"fog": true}: the scene's fog is on (false: off).
std::optional<std::string> FogCheck(ScenarioContext& context, const Json& value) {
    const bool want = BoolValue(value, "fog");
    const bool fog = engine::RenderSettings::Of(context.world()).fog;
    if (fog == want) return std::nullopt;
    return fog ? "the fog is on" : "the fog is off";
}

/// {"master_volume": 0}: the sound's master volume (within 1e-4), apart from the pause.
std::optional<std::string> MasterVolumeCheck(ScenarioContext& context, const Json& value) {
    // An absolute tolerance suits a value that may be 0: a relative one would shrink to nothing
    // there and demand an exact match.
    const NumberForm want = NumberForm::Parse(value, "master_volume", 1e-4);
    const float volume = engine::AudioSystem::Of(context.world()).masterVolume();
    if (want.Holds(volume)) return std::nullopt;
    return "the master volume is " + Show(volume) + (value.is_object() ? ", expected " + want.Expected() : "");
}

/// {"quality_level": 0}: the row of the drawing quality table in use.
std::optional<std::string> QualityLevelCheck(ScenarioContext& context, const Json& value) {
    const NumberForm want = NumberForm::Parse(value, "quality_level");
    const engine::QualitySettings& quality = engine::QualitySettings::Of(context.world());
    if (want.Holds(quality.level())) return std::nullopt;
    return "the quality level is " + std::to_string(quality.level()) + " (" + quality.current().name + ")" +
           (value.is_object() ? ", expected " + want.Expected() : "");
}

Validator BoolCheckValidator(const char* what) {
    return [what](const Json& value, const LoadCheck&) { BoolValue(value, what); };
}

} // namespace

// Has to run before a scenario is checked or played, because step and check names are looked up in
// this global table. A step row holds the function to run, the further keys it reads, a flag that
// is true for the two steps holding a condition, and the validator; a check row holds the name,
// the check and its validator.
void RegisterEngineScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddStep("wait", {Wait, {}, false, ValidateWait});
    table.AddStep("frames", {Frames, {}, false, ValidateFrames});
    table.AddStep("tap", {Tap, {}, false, StringStep("tap")});
    table.AddStep("wait_until", {WaitUntil, {"timeout"}, true, ValidateWaitUntil});
    // No validator of its own: expect has nothing beside its condition.
    table.AddStep("expect", {Expect, {}, true});
    table.AddStep("repeat", {Repeat, {"steps"}, false, ValidateRepeat});
    table.AddStep("store", {StoreStep, {}, false, ValidateStoreStep});
    table.AddStep("restart", {RestartStep, {}, false, ValidateRestart});
    table.AddStep("scroll", {Scroll, {}, false, ValidateScroll});
    table.AddStep("key", {KeyStep, {"seconds"}, false, ValidateKey});
    table.AddStep("screenshot", {Screenshot, {}, false, ValidateScreenshot});

    table.AddCheck("event", Seen(Kind::Analytics, "analytics event"), SeenValidator("event"));
    table.AddCheck("event_count", Counted(Kind::Analytics, "event_count"), CountedValidator("event_count"));
    table.AddCheck("log", Seen(Kind::Log, "log line"), SeenValidator("log"));
    table.AddCheck("log_count", Counted(Kind::Log, "log_count"), CountedValidator("log_count"));
    table.AddCheck("store", StoreCheck, StoreValidator());
    // For checks keyed by path, only the expected value is tested up front; the object itself may
    // appear later in the run, so its absence is a failure of the check and not of the scenario's
    // form.
    table.AddCheck("active", ActiveCheck, Each("active", [](const std::string& path, const Json& v) { BoolValue(v, path); }));
    table.AddCheck("exists", ExistsCheck, Each("exists", [](const std::string& path, const Json& v) { BoolValue(v, path); }));
    table.AddCheck("text", TextCheck, Each("text", [](const std::string& path, const Json& v) { TextForm::Parse(v, path); }));
    table.AddCheck("color", ColorCheck, Each("color", [](const std::string& path, const Json& v) { ColorValue(path, v); }));
    // No tolerance is passed here, as the parsed form is thrown away.
    table.AddCheck("fill", FillCheck, Each("fill", [](const std::string& path, const Json& v) { NumberForm::Parse(v, path); }));
    table.AddCheck("scene", SceneCheck, [](const Json& value, const LoadCheck&) { StringValue(value, "scene"); });
    table.AddCheck("scene_loads", SceneLoadsCheck, NumberValidator("scene_loads"));
    table.AddCheck("time_scale", TimeScaleCheck, NumberValidator("time_scale"));
    table.AddCheck("physics_step", PhysicsStepCheck, NumberValidator("physics_step"));
    table.AddCheck("audio_paused", AudioPausedCheck, BoolCheckValidator("audio_paused"));
    table.AddCheck("fog", FogCheck, BoolCheckValidator("fog"));
    table.AddCheck("master_volume", MasterVolumeCheck, NumberValidator("master_volume"));
    table.AddCheck("quality_level", QualityLevelCheck, NumberValidator("quality_level"));
}

} // namespace app
