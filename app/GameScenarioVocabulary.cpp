// Scenario vocabulary of the game: the level clock check, and test-only stand-ins for level
// events whose causes (targets, civilians, the player's health) are not in the scene yet. The
// game's statics are reached through FieldSteps (set, flag).

#include <cmath>

#include "app/NumberForm.h"
#include "app/ScenarioLoader.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioVocabulary.h"
#include "game/level/Timer.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlayButton.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace app {
namespace {

/// {"time_left": 30} (within 1 ms) or any numeric form ({"value": 30, "tolerance": 0.05}, {"min": 1}).
std::optional<std::string> TimeLeftCheck(ScenarioContext&, const Json& value) {
    const NumberForm want = NumberForm::Parse(value, "time_left", 1e-3);
    const game::Timer* timer = game::Timer::timemanager.get();
    if (!timer) return std::string("no level timer in the scene");
    if (want.Holds(timer->time)) return std::nullopt;
    return "the level timer has " + Show(timer->time) + " s left" + (value.is_object() ? ", expected " + want.Expected() : "");
}

game::GamePlay_UI_Handler& ScreenController() {
    game::GamePlay_UI_Handler* handler = game::GamePlay_UI_Handler::instance.get();
    if (!handler) throw ScenarioFailure("no gameplay screen controller in the scene");
    return *handler;
}

/// {"target_death": n}: n targets die, as target deaths report them: each takes the count of
/// targets left down by one and asks the screen controller to complete the level.
void TargetDeath(ScenarioContext&, const Json& step) {
    const std::int64_t deaths = CountValue(step.at("target_death"), "target_death", 1, ScenarioLimits::kEvents);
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

game::GamePlayOperation OperationOf(const Json& step) {
    const std::string& name = StringValue(step.at("call"), "call");
    const game::GamePlayOperation operation = game::GamePlayOperation::Find(name);
    if (!operation.call)
        throw ScenarioError("call: unknown screen operation \"" + name + "\" (known: " + game::GamePlayOperation::Names() + ")");
    return operation;
}

/// {"call": "OnTapPause"}: calls an operation of the screen controller, as a binding would.
void Call(ScenarioContext&, const Json& step) { (ScreenController().*OperationOf(step).call)(); }

} // namespace

void RegisterGameScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddCheck("time_left", TimeLeftCheck, [](const Json& value, const LoadCheck&) { NumberForm::Parse(value, "time_left"); });

    table.AddStep("target_death", {TargetDeath, {}, false, [](const Json& step, const LoadCheck&) {
                                       CountValue(step.at("target_death"), "target_death", 1, ScenarioLimits::kEvents);
                                   }});
    table.AddStep("level_failed", {LevelFailed, {}, false, [](const Json& step, const LoadCheck&) {
                                       StringValue(step.at("level_failed"), "level_failed");
                                   }});
    table.AddStep("call", {Call, {}, false, [](const Json& step, const LoadCheck&) { OperationOf(step); }});
}

} // namespace app
