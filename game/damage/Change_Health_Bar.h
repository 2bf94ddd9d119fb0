#pragma once
// The health bar of a character whose health another component keeps (an animal's AnimalAI, read
// through the engine::Health seam on the same object). ChangeHealthBar is bound to the
// character's health changes: it shows the bar's frame (the parent of Healthbar), fills the bar
// to health / starting health, and hides the frame once the fill is 0.
//
//   {"type": "Change_Health_Bar", "Healthbar": "/Animal/Bar/Fill"}
//
// Without a Health on its object it says so once in the log and shows nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/ui/Image.h"

namespace game {

class Change_Health_Bar : public engine::Behaviour {
public:
    /// The bar (a filled image); its parent object is the bar's frame.
    engine::Ref<engine::Image> Healthbar;
    /// The health read at the last change.
    float currentHelth = 0;
    /// The starting health read at the last change.
    float TotalHealth = 0;

    static void Fields(engine::FieldSet<Change_Health_Bar>& f) {
        f("Healthbar", &Change_Health_Bar::Healthbar)("currentHelth", &Change_Health_Bar::currentHelth)(
            "TotalHealth", &Change_Health_Bar::TotalHealth);
    }

    /// Reads the health again and redraws the bar.
    void ChangeHealthBar();

    static void Operations(engine::OperationSet<Change_Health_Bar>& o) {
        o("ChangeHealthBar", &Change_Health_Bar::ChangeHealthBar);
    }

protected:
    void Start() override;

private:
    /// Reads the character's health; false (said once) when nothing on the object keeps one.
    bool Read();

    bool reported_ = false;
};

} // namespace game
