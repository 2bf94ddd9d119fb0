// Scenario vocabulary of the game: its process-wide statics (the "globals" of a scenario), the
// level clock check, and test-only stand-ins for level events whose causes (targets, civilians,
// the player's health) are not in the scene yet.

#include <cmath>

#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioVocabulary.h"
#include "game/level/Timer.h"
#include "game/menu/Guns_Selection.h"
#include "game/menu/MainMenuScript.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlayButton.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace app {
namespace {

GlobalField IntGlobal(int& field, const char* name) {
    return {[&field, name](const Json& v) { field = static_cast<int>(IntegerValue(v, name)); },
            [&field] { return Json(field); }};
}

GlobalField BoolGlobal(bool& field, const char* name) {
    return {[&field, name](const Json& v) { field = BoolValue(v, name); }, [&field] { return Json(field); }};
}

std::optional<std::string> GlobalCheck(ScenarioContext&, const Json& value) {
    for (const auto& [name, expected] : ObjectValue(value, "global").items()) {
        const GlobalField* field = ScenarioTable::Global().FindGlobal(name);
        if (!field) throw ScenarioError("global: unknown field \"" + name + "\"");
        const Json actual = field->get();
        if (actual != expected) return name + " is " + Show(actual);
    }
    return std::nullopt;
}

/// {"time_left": 30} (within 1 ms) or {"time_left": {"value": 30, "tolerance": 0.05}}.
std::optional<std::string> TimeLeftCheck(ScenarioContext&, const Json& value) {
    double want = 0, tolerance = 1e-3;
    if (value.is_object()) {
        want = NumberValue(value.value("value", Json()), "time_left.value");
        if (value.contains("tolerance")) tolerance = NumberValue(value.at("tolerance"), "time_left.tolerance");
    } else {
        want = NumberValue(value, "time_left");
    }
    const game::Timer* timer = game::Timer::timemanager.get();
    if (!timer) return std::string("no level timer in the scene");
    if (std::fabs(timer->time - want) <= tolerance) return std::nullopt;
    return "the level timer has " + Show(timer->time) + " s left";
}

game::GamePlay_UI_Handler& ScreenController() {
    game::GamePlay_UI_Handler* handler = game::GamePlay_UI_Handler::instance.get();
    if (!handler) throw ScenarioFailure("no gameplay screen controller in the scene");
    return *handler;
}

/// {"target_death": n}: n targets die, as target deaths report them: each takes the count of
/// targets left down by one and asks the screen controller to complete the level.
void TargetDeath(ScenarioContext&, const Json& step) {
    const std::int64_t deaths = IntegerValue(step.at("target_death"), "target_death");
    if (deaths < 1) throw ScenarioError("target_death: expected a count >= 1");
    for (std::int64_t i = 0; i < deaths; ++i) {
        game::GlobalScripts::totalEnemy -= 1;
        ScreenController().Complete_level();
    }
}

/// {"level_failed": "reason"}: the level fails as a shot civilian or an escaped target fails it:
/// Level_Failed, then the reason line ("" leaves it empty, as the player's death does). A level
/// that had already ended keeps its panel and its reason.
void LevelFailed(ScenarioContext&, const Json& step) {
    const std::string& reason = StringValue(step.at("level_failed"), "level_failed");
    game::GamePlay_UI_Handler& handler = ScreenController();
    const bool ended = handler.levelEnded();
    handler.Level_Failed();
    if (!ended && !reason.empty() && handler.failedText) handler.failedText->text = reason;
}

/// {"call": "OnTapPause"}: calls an operation of the screen controller, as a binding would.
void Call(ScenarioContext&, const Json& step) {
    const std::string& name = StringValue(step.at("call"), "call");
    const game::GamePlayOperation operation = game::GamePlayOperation::Find(name);
    if (!operation.call)
        throw ScenarioError("call: unknown screen operation \"" + name + "\" (known: " + game::GamePlayOperation::Names() + ")");
    (ScreenController().*operation.call)();
}

} // namespace

void RegisterGameScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddGlobal("CurrLevelIndex", IntGlobal(game::GlobalScripts::CurrLevelIndex, "CurrLevelIndex"));
    table.AddGlobal("totalEnemy", IntGlobal(game::GlobalScripts::totalEnemy, "totalEnemy"));
    table.AddGlobal("GameStarted", BoolGlobal(game::GlobalScripts::GameStarted, "GameStarted"));
    table.AddGlobal("timeOver", BoolGlobal(game::GlobalScripts::timeOver, "timeOver"));
    table.AddGlobal("NextLevel", BoolGlobal(game::MainMenuScript::NextLevel, "NextLevel"));
    table.AddGlobal("g_no", IntGlobal(game::Guns_Selection::g_no, "g_no"));

    table.AddCheck("global", GlobalCheck);
    table.AddCheck("time_left", TimeLeftCheck);

    table.AddStep("target_death", {TargetDeath, {}, false});
    table.AddStep("level_failed", {LevelFailed, {}, false});
    table.AddStep("call", {Call, {}, false});
}

} // namespace app
