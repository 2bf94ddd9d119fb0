#include "game/level/Timer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void Timer::ReadOut(float secondsLeft, std::string& minutesPart, std::string& secondsPart) {
    minutesPart = std::to_string(static_cast<int>(secondsLeft) / 60);
    // Rounded half away from zero; printed through an integer so -0.3 reads "0", not "-0".
    secondsPart = std::to_string(static_cast<long long>(std::round(std::fmod(secondsLeft, 60.0f))));
}

void Timer::Awake() {
    timemanager = this;
    world().time().SetTimeScale(kHoldTimeScale);
}

void Timer::Start() {
    // A limit the level's set-up gave before this first frame stays (it used to be overwritten).
    if (levelTimeSet_) return;
    const int slot = GlobalScripts::CurrLevelIndex;
    if (slot >= 0 && slot < static_cast<int>(timelevel_wise.size())) time = timelevel_wise[slot];
}

void Timer::SetLevelTime(float limit) {
    time = limit;
    levelTimeSet_ = true;
}

void Timer::Update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    ReadOut(time, minutes, seconds);
    if (timerText) timerText->text = minutes + ":" + seconds;
    time -= world().time().deltaTime();
    if (time < 10 && timerText) timerText->color = engine::Color::Red();
    if (time <= 0 && !GlobalScripts::timeOver) {
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->SetActive(true);
        if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Level_Failed();
    }
}

} // namespace game
