#pragma once
// The level countdown: shows the seconds left as minutes and seconds, turns red in the last ten
// seconds and fails the level at time-up. Counts only while the level is in play. Its creation
// also holds the world still (time scale 1e-7) until the briefing starts typing.
//
// The limit: the slot's entry of timelevel_wise, loaded before the timer's first frame, unless
// the level's own set-up gives one through SetLevelTime (a mission's first kill objective, a
// hunting level's table). A limit given that way wins whenever it comes: before the timer's
// first frame (it then keeps it instead of loading the slot's) or after (it replaces the time
// left).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "engine/core/StaticFields.h"

namespace game {

class Timer : public engine::Behaviour {
public:
    /// The read-out on the gameplay screen.
    engine::Ref<engine::Text> timerText;
    /// Time limit in seconds per level slot (15; the same slot of both modes shares it).
    std::vector<float> timelevel_wise;
    /// Seconds left; may go slightly below 0 on the last frame.
    float time = 0;
    /// Time-up notice shown when the time runs out.
    engine::Ref<engine::GameObject> Timeup;
    /// Minutes and seconds parts of the last read-out.
    std::string minutes;
    std::string seconds;

    /// The scene's timer, set at creation.
    static inline engine::Ref<Timer> timemanager;
    static void Statics(engine::StaticSet<Timer>& s) { s("timemanager", &timemanager); }

    /// A level lasts at most a day: the read-out turns the seconds left into whole minutes.
    static constexpr float kMaxLevelSeconds = 86400;

    /// Time scale that holds the world still from the scene's creation until the briefing types.
    static constexpr float kHoldTimeScale = 1e-7f;

    /// The read-out parts of `secondsLeft`: whole minutes (truncated) and the remaining seconds
    /// rounded to whole ones, neither padded: 75.4 gives "1" and "15", 59.7 gives "0" and "60".
    static void ReadOut(float secondsLeft, std::string& minutesPart, std::string& secondsPart);

    /// The level's own limit, in seconds: the time left becomes `limit`, and the slot's limit
    /// is no longer loaded at the timer's first frame.
    void SetLevelTime(float limit);
    /// True once the level's set-up gave a limit.
    bool levelTimeSet() const { return levelTimeSet_; }

    static void Fields(engine::FieldSet<Timer>& f) {
        f("timerText", &Timer::timerText)("timelevel_wise", &Timer::timelevel_wise,
                                                 engine::FieldRange::Above(0).UpTo(kMaxLevelSeconds))(
            "time", &Timer::time, engine::FieldRange::Between(0, kMaxLevelSeconds))("Timeup", &Timer::Timeup)("minutes", &Timer::minutes)(
            "seconds", &Timer::seconds);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool levelTimeSet_ = false;
};

} // namespace game
