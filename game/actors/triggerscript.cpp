/*
 * Turns the player's entry into a trigger into scene effects chosen by substrings of the trigger
 * object's own name. OnTriggerEnter tests each key in turn and acts at once, except for the
 * bridge, whose physics change waits in a delayed call. Missing props and components do not stop
 * the other actions: they go through Report, which logs a given problem once per component.
 */
#include "game/actors/triggerscript.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

// Matches anywhere in the name, so an object called "Circle_fireopener" fires both actions.
bool Has(const std::string& name, const char* key) { return name.find(key) != std::string::npos; }

void Show(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(true);
}

} // namespace

void triggerscript::Report(const std::string& problem) {
    // Player entries can repeat, so a message already in reported_ is dropped and the log is not
    // flooded.
    if (std::find(reported_.begin(), reported_.end(), problem) != reported_.end()) return;
    reported_.push_back(problem);
    world().log().Write(engine::PathOf(gameObject()) + ": triggerscript: " + problem);
}

// The field name serves only the log messages; the object to act on comes from prop.
void triggerscript::EnableAnimator(const engine::Ref<engine::GameObject>& prop, const char* field) {
    if (!prop) {
        Report(std::string("no ") + field + " set");
        return;
    }
    // An Animator drives a state machine; a prop with clips only has an Animation.
    if (auto* animator = prop->GetComponentInParent<engine::Animator>())
        animator->SetEnabled(true);
    else if (auto* animation = prop->GetComponentInParent<engine::Animation>())
        animation->SetEnabled(true);
    else
        Report(std::string("no animator on ") + field + " " + engine::PathOf(*prop) + " or its parents");
}

void triggerscript::bridgeRigidBody1() {
    // The body is looked up when the delay ends, not when the player enters.
    engine::Rigidbody* body = gameObject().GetComponentInParent<engine::Rigidbody>();
    if (!body) {
        Report("no rigid body on the bridge or its parents");
        return;
    }
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
}

void triggerscript::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const std::string name = gameObject().name();  // a copy: hiding the object must not change what we test
    bool hide = false;
    if (Has(name, "default")) {
        if (coinAudio) coinAudio->Play();
        Show(Hitparticle);
        hide = true;
    }
    // The tests are separate ifs, not an else chain, because several keys may apply to one name.
    if (Has(name, "Circle")) {
        if (checkpointClip) checkpointClip->Play();
        Show(Hitparticle1);
        hide = true;
    }
    if (Has(name, "bridge_stick-triiger")) Invoke("bridgeRigidBody1", kBridgeDelay, [this] { bridgeRigidBody1(); });
    if (Has(name, "bridgeAnimator")) EnableAnimator(bridgeAnimator, "bridgeAnimator");
    if (Has(name, "GoDownPlank")) EnableAnimator(downPlank, "downPlank");
    if (Has(name, "GoUpPlank")) {
        // "GoUpPlank" does not contain "GoDownPlank", so downPlank has to be switched on here too.
        EnableAnimator(downPlank, "downPlank");
        EnableAnimator(upPlank, "upPlank");
    }
    if (Has(name, "OffsetTrue") || Has(name, "OffsetFalse")) hide = true;
    if (Has(name, "fireopener"))
        for (const auto& opener : fireOpeners) Show(opener);
    // Hidden last, once every action its name asks for has fired.
    if (hide) gameObject().SetActive(false);
}

} // namespace game
