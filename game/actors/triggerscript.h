#pragma once
// A multi-purpose trigger whose effect is chosen by the name of its own object: when the
// player enters it, every action whose key its name contains fires, in this order:
//
//   "default"               play coinAudio, show Hitparticle, hide this trigger
//   "Circle"                play checkpointClip, show Hitparticle1, hide this trigger
//   "bridge_stick-triiger"  0.2 s later, the bridge's rigid body (on this object or its nearest
//                           parent) falls: gravity on, kinematic off
//   "bridgeAnimator"        switch on the animator of bridgeAnimator (or its nearest parent's)
//   "GoDownPlank"           switch on downPlank's animator
//   "GoUpPlank"             switch on downPlank's and upPlank's animators
//   "OffsetTrue", "OffsetFalse"  hide this trigger
//   "fireopener"            show every object of fireOpeners
//
// Keys match case-sensitively and exactly as written. A hidden trigger gets no more contacts,
// so the hiding actions fire once. A prop without the rigid body or animator an action needs
// is skipped, with one log line naming it.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class triggerscript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rotatingPlane;  ///< Not used by any action.
    engine::Ref<engine::GameObject> bridgeAnimator;
    engine::Ref<engine::GameObject> downPlank;
    engine::Ref<engine::GameObject> upPlank;
    engine::Ref<engine::GameObject> Hitparticle;
    engine::Ref<engine::GameObject> Hitparticle1;
    engine::Ref<engine::AudioSource> checkpointClip;
    engine::Ref<engine::AudioSource> coinAudio;
    engine::Ref<engine::GameObject> mainCamera;  ///< Not used by any action.
    std::vector<engine::Ref<engine::GameObject>> fireOpeners;

    /// Game seconds before a bridge falls.
    static constexpr float kBridgeDelay = 0.2f;

    static void Fields(engine::FieldSet<triggerscript>& f) {
        f("rotatingPlane", &triggerscript::rotatingPlane)("bridgeAnimator", &triggerscript::bridgeAnimator)(
            "downPlank", &triggerscript::downPlank)("upPlank", &triggerscript::upPlank)(
            "Hitparticle", &triggerscript::Hitparticle)("Hitparticle1", &triggerscript::Hitparticle1)(
            "checkpointClip", &triggerscript::checkpointClip)("coinAudio", &triggerscript::coinAudio)(
            "mainCamera", &triggerscript::mainCamera)("fireOpeners", &triggerscript::fireOpeners);
    }

    /// The bridge falls (the delayed call).
    void bridgeRigidBody1();

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Switches on the animator of `prop` or of its nearest parent that has one.
    void EnableAnimator(const engine::Ref<engine::GameObject>& prop, const char* field);
    void Report(const std::string& problem);

    std::vector<std::string> reported_;
};

} // namespace game
