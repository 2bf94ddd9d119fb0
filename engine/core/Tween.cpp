/*
 * Keeps a list of eased moves and turns in progress. A request stores the transform's present
 * world pose as the start and a fixed goal as the end. Advance adds game time to each, writes the
 * blended pose through the transform's world setters, then drops entries that are finished or
 * whose target is gone.
 */
#include "engine/core/Tween.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

float Tweens::Apply(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    // The halves meet at t = 0.5, where both give 0.5; 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    }
    return t;
}

void Tweens::Add(Tween tween) {
    // A new tween of the same kind on the same transform takes over from the old one.
    std::erase_if(tweens_, [&](const Tween& t) { return t.kind == tween.kind && t.target == tween.target; });
    tweens_.push_back(std::move(tween));
}

void Tweens::MoveTo(Transform& transform, const Vec3& position, float seconds, Ease ease) {
    Add({Kind::Move, transform, transform.position(), position, {}, {}, seconds, 0, ease});
}

void Tweens::RotateTo(Transform& transform, const Vec3& eulerDegrees, float seconds, Ease ease) {
    Add({Kind::Rotate, transform, {}, {}, transform.rotation(), math::Euler(eulerDegrees), seconds, 0, ease});
}

void Tweens::LookTo(Transform& transform, const Vec3& point, float seconds, Ease ease) {
    // The direction is taken once, here: if the transform moves meanwhile, the turn still ends on
    // this rotation.
    Quat look = math::LookRotation(point - transform.position());
    Add({Kind::Rotate, transform, {}, {}, transform.rotation(), look, seconds, 0, ease});
}

void Tweens::Stop(const Transform& transform) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.target.get() == &transform; });
}

bool Tweens::IsTweening(const Transform& transform) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.target.get() == &transform; });
}

void Tweens::Advance(float gameSeconds) {
    for (Tween& t : tweens_) {
        Transform* target = t.target.get();
        if (!target) continue;
        t.elapsed += gameSeconds;
        // A duration of zero or less counts as finished at once, which also avoids the division.
        float progress = t.duration > 0 ? std::min(1.0f, t.elapsed / t.duration) : 1.0f;
        float eased = Apply(t.ease, progress);
        if (t.kind == Kind::Move)
            target->SetPosition(progress >= 1 ? t.toPosition : t.fromPosition + (t.toPosition - t.fromPosition) * eased);
        else
            target->SetRotation(progress >= 1 ? t.toRotation : math::Slerp(t.fromRotation, t.toRotation, eased));
    }
    // Left until after the loop, since erasing inside it would shift the entries being walked.
    std::erase_if(tweens_, [](const Tween& t) { return !t.target || t.elapsed >= t.duration; });
}

} // namespace engine
