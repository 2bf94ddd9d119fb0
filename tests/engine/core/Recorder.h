#pragma once
// A behaviour that writes each step it receives into a shared journal, so tests can read the
// order of the lifecycle back as text.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& step) {
        if (journal_) journal_->push_back(label_ + "." + step);
    }

private:
    Journal* journal_ = nullptr;
    std::string label_;
};

/// Counts only the frame steps (for tests that run many frames).
class Counter : public engine::Behaviour {
public:
    int updates = 0, fixedUpdates = 0, lateUpdates = 0, starts = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
};

} // namespace testing_support
