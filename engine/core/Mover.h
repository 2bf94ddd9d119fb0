#pragma once
// A component that moves its own object by itself: a navigation agent, a path walker, a steering
// behaviour. Whatever has to stop a character (a hit, a death) stops every Mover on it through
// this seam, without knowing which kinds of mover exist:
//
//   class WaypointMover : public engine::Behaviour, public engine::Mover {
//       void StopMoving() override { SetEnabled(false); }
//   };
//   for (engine::Mover* m : character.GetComponents<engine::Mover>()) m->StopMoving();

namespace engine {

class Mover {
public:
    virtual ~Mover() = default;
    /// Stops moving the object (typically: the component switches itself off). A stop may be
    /// asked again every frame while it holds, so it must be cheap and harmless when repeated.
    virtual void StopMoving() = 0;

protected:
    Mover() = default;
    Mover(const Mover&) = default;
    Mover& operator=(const Mover&) = default;
};

} // namespace engine
