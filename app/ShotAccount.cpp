/*
 * Turns game state into a running account by polling it. After each physics step the enlisted
 * bullets are checked for a first appearance and for new entries in their hit lists, then the
 * global kill counter is compared with the last kill told. The end of a frame repeats the kill
 * check and tells the mission and the result once each. The id sets and the two told flags keep
 * repeated looks from repeating lines, and a scene unload resets them together with the counts.
 */
#include "app/ShotAccount.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/follow.h"
#include "game/damage/AS_BulletHiter.h"
#include "game/damage/DamageManager.h"
#include "game/level/Timer.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "engine/core/World.h"
#include "game/ui/BriefingTypewriter.h"
#include "game/ui/TypingText.h"
#include "game/ui/TypingText1.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace app {
namespace {

/// The level's title and briefing as typed by the objective screen's typewriters (which a scene
/// may keep beside the panel rather than under it), even while they are still being typed.
std::vector<std::string> Briefing(engine::World& world) {
    std::vector<std::string> messages;
    if (const auto* title = world.FindObjectOfType<game::TypingText1>()) messages.push_back(title->CharText);
    if (const auto* briefing = world.FindObjectOfType<game::TypingText>()) messages.push_back(briefing->CharText);
    return messages;
}

/// An object's whole id, so a slot's next tenant is told apart from the one before.
std::uint64_t Key(engine::ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

// Works on its own copy, so a briefing typed as "ONE\nTWO" is told as "ONE TWO" on a single line
// of the account.
std::string Flat(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

} // namespace

void ShotAccount::Line(const std::string& text) {
    if (!out_) return;
    // The text goes through "%s" because object names and briefings may hold percent signs. The
    // flush makes each line readable while the run is still going.
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

std::string ShotAccount::TimeLeft() const {
    const game::Timer* timer = game::Timer::timemanager.get();
    return timer ? fmt::format("{:.1f} s left", timer->time) : std::string("no clock");
}

void ShotAccount::OnPhysicsStep(float /*stepSeconds*/) {
    // Launched bullets list themselves (a bullet is made disabled; enabling it launches it).
    for (game::AS_Bullet* bullet : world_.Enlisted<game::AS_Bullet>()) {
        // The shot comes first, so its line stands above its hits even when a bullet is launched
        // and strikes within one step.
        ReportShot(*bullet);
        ReportHits(*bullet);
    }
    ReportKills();
}

void ShotAccount::ReportShot(game::AS_Bullet& bullet) {
    // A bullet is seen again on each step it lives; the insert succeeds only the first time.
    if (!shots_.insert(Key(bullet.gameObject().id())).second) return;
    ++shotCount_;
    if (game::follow::followChk) ++bulletCameraShots_;
    Line(fmt::format("Shot {}: {} ({})", shotCount_, game::follow::followChk ? "bullet camera" : "plain shot", TimeLeft()));
}

void ShotAccount::ReportHits(game::AS_Bullet& bullet) {
    for (const auto& struck : bullet.hittedList) {
        if (!struck) continue;
        // The hit list is read afresh each step, so told pairs are skipped. One bullet through two
        // colliders still gives two lines, as do two bullets in one collider.
        if (!hits_.insert({Key(bullet.gameObject().id()), Key(struck->id())}).second) continue;
        const engine::GameObject& object = struck->gameObject();
        const auto* zone = object.GetComponent<game::AS_BulletHiter>();
        // Measured in a straight line to the struck object's own position, not to the point of
        // impact.
        const float distance = engine::math::Distance(bullet.pointShoot, object.transform().position());
        if (!zone) {
            Line(fmt::format("  struck {} at {:.1f} m", object.name(), distance));
            continue;
        }
        const std::string target = zone->RootObject ? zone->RootObject->name() : object.name();
        Line(fmt::format("  hit {} of {} ({}) at {:.1f} m", object.name(), target, engine::ComponentTypeName(typeid(*zone)),
                         distance));
    }
}

void ShotAccount::ReportKills() {
    // A loop, since several kills may fall between two looks: with 3 told and the counter at 5,
    // kills 4 and 5 each get a line, both with the targets and time as they are now.
    while (kills_ < game::DamageManager::KilledAnimal) {
        ++kills_;
        Line(fmt::format("  kill {}: {} target(s) left, {}", kills_, game::GlobalScripts::totalEnemy, TimeLeft()));
    }
}

void ShotAccount::ReportMission() {
    const game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    if (!screen || !screen->ObjectivePanel) return;
    const auto messages = Briefing(world_);
    Line(fmt::format("Mission (level slot {}): {}", game::GlobalScripts::CurrLevelIndex,
                     messages.empty() ? std::string("(no title)") : Flat(messages[0])));
    // There is a second entry only when both typewriters were found.
    if (messages.size() > 1) Line("  " + Flat(messages[1]));
    Line(fmt::format("  {} target(s) to kill, {}", game::GlobalScripts::totalEnemy, TimeLeft()));
}

void ShotAccount::ReportResult() {
    const game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    // Only an active success panel counts as a win; a missing screen or panel falls through to the
    // failure line.
    const bool won = screen && screen->successPanel && screen->successPanel->activeInHierarchy();
    if (won) {
        const engine::KeyValueStore& store = game::Services::store();
        const bool modeOne = store.GetInt("Mode", 0) == 1;
        // A missing "Mode" reads as 0 and so selects "Unlocked2".
        const char* key = modeOne ? "Unlocked" : "Unlocked2";
        Line(fmt::format("Level complete after {} shot(s), {} kill(s), {}; saved {} = {}", shotCount_, kills_, TimeLeft(), key,
                         store.GetInt(key, 0)));
    } else {
        const std::string reason = screen && screen->failedText ? screen->failedText->text : std::string();
        Line(fmt::format("Level failed after {} shot(s): {}", shotCount_, reason.empty() ? "(no reason given)" : reason));
    }
}

void ShotAccount::OnEndOfFrame() {
    // Catches kills counted since the last physics step, so that the result line below quotes the
    // full number.
    ReportKills();
    const game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    if (!screen) return;
    if (!missionTold_ && game::GlobalScripts::GameStarted) {
        missionTold_ = true;
        ReportMission();
    }
    if (!resultTold_ && screen->levelEnded()) {
        resultTold_ = true;
        ReportResult();
    }
}

void ShotAccount::OnSceneUnloading() {
    shots_.clear();
    hits_.clear();
    shotCount_ = 0;
    bulletCameraShots_ = 0;
    // The game's counter is not reset here, so its present value becomes the baseline: from 7, the
    // next kill makes kills_ 8 and kills() 1.
    kills_ = killsBefore_ = game::DamageManager::KilledAnimal;
    missionTold_ = resultTold_ = false;
}

} // namespace app
