#pragma once
// The reports of the success, failure and pause panels' buttons: each behaviour takes the button
// on its own object at start and, on every tap, tells the analytics service its event name with
// the level slot as detail. The button's screen action is a separate binding (GamePlayButton).
// All eight are one design that differs only in the event name.

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

class PanelButtonReport : public engine::Behaviour {
public:
    /// The button on this behaviour's own object, taken at start.
    engine::Ref<engine::Button> RateUSButton;

    /// The event name this behaviour reports ("GP_Success_Home"...).
    const char* eventName() const { return eventName_; }

protected:
    explicit PanelButtonReport(const char* eventName) : eventName_(eventName) {}
    void Start() override;

private:
    const char* eventName_;
};

template <const char* Event>
class PanelButtonReportOf final : public PanelButtonReport {
public:
    PanelButtonReportOf() : PanelButtonReport(Event) {}
};

inline constexpr char kSuccessHomeEvent[] = "GP_Success_Home";
inline constexpr char kSuccessNextEvent[] = "GP_Success_Next";
inline constexpr char kSuccessRestartEvent[] = "GP_Success_Restart";
inline constexpr char kFailHomeEvent[] = "GP_Fail_Home";
inline constexpr char kFailRestartEvent[] = "GP_Fail_Restart";
inline constexpr char kPauseHomeEvent[] = "GP_Pause_Home";
inline constexpr char kPauseRestartEvent[] = "GP_Pause_Restart";
inline constexpr char kPauseResumeEvent[] = "GP_Pause_Resume";

/// Success panel: home, next, restart.
using Success_Home = PanelButtonReportOf<kSuccessHomeEvent>;
using Success_Next = PanelButtonReportOf<kSuccessNextEvent>;
using Success_Restart = PanelButtonReportOf<kSuccessRestartEvent>;
/// Failure panel: home, restart.
using Fail_Home = PanelButtonReportOf<kFailHomeEvent>;
using Fail_Restart = PanelButtonReportOf<kFailRestartEvent>;
/// Pause panel: home, restart, resume.
using pause_Home = PanelButtonReportOf<kPauseHomeEvent>;
using pause_restart = PanelButtonReportOf<kPauseRestartEvent>;
using pause_resume = PanelButtonReportOf<kPauseResumeEvent>;

} // namespace game
