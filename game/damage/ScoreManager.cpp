/*
 * Keeps a level's score and draws it. AddScore turns a kill into points through PointsFor, updates
 * the totals and raises showdistance with a time stamp; Update lowers that flag once kShowSeconds
 * of game time have gone by. LateUpdate draws the labels from these same fields, the last kill's
 * only while the flag is up.
 */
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

// Both totals start from zero here, so values set on them earlier are lost.
void ScoreManager::Start() {
    Score = 0;
    BestDistance = 0;
}

int ScoreManager::PointsFor(int score, float distance) {
    int range = 1;
    // Later tests overwrite earlier ones, so the limits must stay in rising order. A distance of
    // exactly 500 still has factor 1.
    if (distance > 500) range = 2;
    if (distance > 1000) range = 5;
    if (distance > 1500) range = 10;
    // The cast drops part tens and the + 1 keeps a close shot from scoring nothing: score 100 at
    // 625 gives 100 x (62 + 1) x 2 = 12600.
    return score * (static_cast<int>(distance * 0.1f) + 1) * range;
}

void ScoreManager::AddScore(int score, float distance) {
    scorePlus = PointsFor(score, distance);
    Score += scorePlus;
    lastestDistance = distance;
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    // A kill made while the last one is still shown replaces it and starts the three seconds
    // again.
    timeTemp = static_cast<float>(world().time().gameTime());
}

void ScoreManager::Update() {
    if (showdistance && world().time().gameTime() >= timeTemp + kShowSeconds) showdistance = false;
}

void ScoreManager::LateUpdate() {
    engine::World& w = world();
    // White with a dark rim reads over a noon sky and a night street alike; sizes follow the
    // screen's height (laid out for the default screen's).
    const engine::Vec2 screen = w.screen().size();
    const engine::Rect safe = w.screen().safeArea();  // the corner clear of a notch
    // Scales every size below by screen height: at twice the default height, 34 becomes 68.
    const float k = screen.y / engine::Screen::kDefaultSize.y;
    const auto px = [k](float v) { return v * k; };
    engine::LabelStyle style{.fontSize = static_cast<int>(px(34)),
                             .color = engine::Color::White(),
                             .alignment = engine::TextAlignment::MiddleLeft,
                             .font = skin,
                             .outlineColor = {0, 0, 0, 0.85f},
                             .outlineWidth = px(2)};
    engine::LabelLayer* layer = labelLayer.get();
    engine::Labels::Draw(w, {safe.x + px(24), safe.y + px(16), px(360), px(44)}, fmt::format("SCORE {}", Score), style,
                         layer);
    // The one style is changed in place between draws, so each label depends on the settings made
    // before it.
    style.fontSize = static_cast<int>(px(22));
    engine::Labels::Draw(w, {safe.x + px(24), safe.y + px(62), px(360), px(30)}, fmt::format("BEST {} M.", Floor(BestDistance)),
                         style, layer);
    if (showdistance) {
        // Below the crosshair and clear of the hit labels above it.
        style.fontSize = static_cast<int>(px(34));
        style.alignment = engine::TextAlignment::MiddleCenter;
        style.color = {1, 0.82f, 0.2f, 1};
        engine::Labels::Draw(w, {screen.x / 2 - px(160), screen.y / 2 + px(70), px(320), px(100)},
                             fmt::format("{} M.\n+{}", Floor(lastestDistance), scorePlus), style, layer);
    }
}

} // namespace game
