#pragma once
// A camera (or any object) that switches itself off 2.5 s of game time after it first starts;
// slow motion stretches the wait. It may also go with another object: once that one is hidden,
// this one switches off at once (the level's opening camera goes with the briefing's panel, so
// a player who dismisses the briefing early sees their own view straight away).

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"

namespace game {

class camoff : public engine::Behaviour {
public:
    /// Hidden with this object; may be empty.
    engine::Ref<engine::GameObject> goesWith;

    /// Game seconds from the first start to switching off.
    static constexpr float kOffSeconds = 2.5f;

    /// Deactivates the own object (also for scene bindings).
    void Off();

    static void Fields(engine::FieldSet<camoff>& f) { f("goesWith", &camoff::goesWith); }
    static void Operations(engine::OperationSet<camoff>& o) { o("Off", &camoff::Off); }

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
