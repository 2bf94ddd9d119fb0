#pragma once
// The optional distance-score keeper of a level (at most one per scene): every kill adds points
// that grow with the shot distance, and the score, the best distance and the last kill are
// drawn as immediate-mode labels, on `labelLayer` when the scene gives one (the play screen puts
// it above the play view and the scope, beneath the panels, the loading screen and the fade).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/LabelLayer.h"

namespace game {

class ScoreManager : public engine::Behaviour {
public:
    /// Font asset of the labels; empty for the default font.
    std::string skin;
    /// Total points of this level.
    int Score = 0;
    /// Longest kill distance so far (world units).
    float BestDistance = 0;
    /// Distance of the last kill.
    float lastestDistance = 0;
    /// Game time of the last kill (seconds).
    float timeTemp = 0;
    /// The last kill's distance and points are shown (for 3 s of game time).
    bool showdistance = false;
    /// Points of the last kill.
    int scorePlus = 0;
    /// Where the labels are drawn; empty: on top of the whole interface.
    engine::Ref<engine::LabelLayer> labelLayer;

    /// Seconds of game time the last kill stays on screen.
    static constexpr float kShowSeconds = 3;

    /// Adds `score` x (whole tens of `distance` + 1) x the range factor (2 beyond 500 units,
    /// 5 beyond 1000, 10 beyond 1500) and shows the kill.
    void AddScore(int score, float distance);
    /// The points AddScore adds.
    static int PointsFor(int score, float distance);

    static void Fields(engine::FieldSet<ScoreManager>& f) {
        f("skin", &ScoreManager::skin)("Score", &ScoreManager::Score)("BestDistance", &ScoreManager::BestDistance)(
            "lastestDistance", &ScoreManager::lastestDistance)("timeTemp", &ScoreManager::timeTemp)(
            "showdistance", &ScoreManager::showdistance)("scorePlus", &ScoreManager::scorePlus)(
            "labelLayer", &ScoreManager::labelLayer);
    }

protected:
    void Start() override;
    void Update() override;
    /// Draws the labels after every frame step, so they show this frame's score.
    void LateUpdate() override;
};

} // namespace game
