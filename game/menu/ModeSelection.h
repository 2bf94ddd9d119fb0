#pragma once
// The mode panel: mode 1 is always open; the mode-2 button is interactable only once slot 4 of
// mode 1 has been won ("Unlocked" > 4). The chosen mode is stored under "Mode".

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/ui/Button.h"

namespace game {

class ModeSelection : public engine::Behaviour {
public:
    /// The highest mode-1 unlock value that still keeps mode 2 closed.
    static constexpr int kModeTwoGate = 4;

    /// The mode-2 button.
    engine::Ref<engine::Button> mode2Bt;
    /// Shown over the mode-2 button while it is closed; optional.
    engine::Ref<engine::GameObject> mode2Lock;

    static void Fields(engine::FieldSet<ModeSelection>& f) {
        f("mode2Bt", &ModeSelection::mode2Bt, engine::FieldFlags::Required)("mode2Lock", &ModeSelection::mode2Lock);
    }
    static void Operations(engine::OperationSet<ModeSelection>& o) {
        o("ModeButtons", &ModeSelection::ModeButtons, engine::InRange<ModeSelection>(1, 2));
    }

    /// Stores `n` (1 or 2) under "Mode".
    void ModeButtons(int n);

protected:
    void OnEnable() override;
};

} // namespace game
