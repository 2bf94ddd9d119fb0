#pragma once
// A calm animal of a kind that charges: the first frame the hunter (the object tagged "Player")
// stands closer than max_followdistance, it is replaced by its aggressive version, which takes
// its pose, its place and the health it has left. The swap keeps the level's count of targets
// as it was (one animal leaves, one comes), and a dead animal never swaps.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {
class AnimalAI;
class NavMeshAgent;
} // namespace engine

namespace game {

class ChangeAi : public engine::Behaviour {
public:
    /// The aggressive version that replaces this animal.
    std::shared_ptr<const engine::Template> AggrasiveModel;
    /// The hunter; looked up by the tag "Player" every frame (nothing while none is active).
    engine::Ref<engine::Transform> Target;
    /// Metres within which the hunter makes it turn.
    float max_followdistance = 25;

    static void Fields(engine::FieldSet<ChangeAi>& f) {
        f("AggrasiveModel", &ChangeAi::AggrasiveModel, engine::FieldFlags::Required)("Target", &ChangeAi::Target)(
            "max_followdistance", &ChangeAi::max_followdistance);
    }

    /// Creates the aggressive version here and removes this animal. Returns the new one (null,
    /// doing nothing, when this animal is already dead).
    engine::GameObject* InstiateAggrasiveAnimal();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::AnimalAI> animalAI;
    float distance = 0;
    bool replaced_ = false;
};

} // namespace game
