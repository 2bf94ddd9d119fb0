#include "game/damage/ScoreManager.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Labels.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

int Floor(float value) { return static_cast<int>(std::floor(value)); }

} // namespace

void ScoreManager::Start() {
    Score = 0;
    BestDistance = 0;
}

int ScoreManager::PointsFor(int score, float distance) {
    int range = 1;
    if (distance > 500) range = 2;
    if (distance > 1000) range = 5;
    if (distance > 1500) range = 10;
    return score * (static_cast<int>(distance * 0.1f) + 1) * range;
}

void ScoreManager::AddScore(int score, float distance) {
    scorePlus = PointsFor(score, distance);
    Score += scorePlus;
    lastestDistance = distance;
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    timeTemp = static_cast<float>(world().time().gameTime());
}

void ScoreManager::Update() {
    if (showdistance && world().time().gameTime() >= timeTemp + kShowSeconds) showdistance = false;
}

void ScoreManager::LateUpdate() {
    engine::World& w = world();
    engine::LabelStyle style{.fontSize = 35,
                             .color = engine::Color::Black(),
                             .alignment = engine::TextAlignment::MiddleLeft,
                             .font = skin};
    engine::Labels::Draw(w, {20, 20, 300, 40}, fmt::format("SCORE {}", Score), style);
    style.fontSize = 20;
    engine::Labels::Draw(w, {20, 60, 300, 40}, fmt::format("BEST {} M.", Floor(BestDistance)), style);
    if (showdistance) {
        const engine::Vec2 screen = engine::UiSystem::Of(w).screenSize();
        style.fontSize = 35;
        style.alignment = engine::TextAlignment::MiddleCenter;
        engine::Labels::Draw(w, {screen.x / 2 - 150, screen.y / 2 - 50, 300, 100},
                             fmt::format("{} M.\n+{}", Floor(lastestDistance), scorePlus), style);
    }
}

} // namespace game
