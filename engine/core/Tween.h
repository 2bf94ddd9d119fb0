#pragma once
// Tweens: move, turn or aim a transform over a duration of game time, eased.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class Ease { Linear, InOutQuad, OutCubic };

class Tweens {
public:
    /// The default easing: slow start, slow finish.
    static constexpr Ease kDefaultEase = Ease::InOutQuad;

    /// Moves the transform to a world position over `seconds` of game time.
    void MoveTo(Transform& transform, const Vec3& position, float seconds, Ease ease = kDefaultEase);
    /// Turns the transform to world Euler angles (degrees) over `seconds`.
    void RotateTo(Transform& transform, const Vec3& eulerDegrees, float seconds, Ease ease = kDefaultEase);
    /// Turns the transform to look at a world point over `seconds`.
    void LookTo(Transform& transform, const Vec3& point, float seconds, Ease ease = kDefaultEase);
    /// Stops every tween of the transform where it stands.
    void Stop(const Transform& transform);
    bool IsTweening(const Transform& transform) const;

    /// Advances every tween by `gameSeconds`; finished tweens end exactly on their target.
    void Advance(float gameSeconds);
    void Clear() { tweens_.clear(); }

private:
    enum class Kind { Move, Rotate };
    struct Tween {
        Kind kind;
        Ref<Transform> target;
        Vec3 fromPosition, toPosition;
        Quat fromRotation, toRotation;
        float duration, elapsed;
        Ease ease;
    };
    static float Apply(Ease ease, float t);
    void Add(Tween tween);

    std::vector<Tween> tweens_;
};

} // namespace engine
