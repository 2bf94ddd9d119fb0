#pragma once
// The first-run notice: on screen at every start of the menu until the player accepts it once
// ("PrivacyPolicy" then reads 1); its close button appears 6 s after the menu starts and hides
// the notice for this visit only.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"

namespace game {

class inapppanel : public engine::Behaviour {
public:
    /// Seconds before the close button shows.
    static constexpr float kCloseDelay = 6;

    /// The menu behind the notice (nothing reads it).
    engine::Ref<engine::GameObject> Menu;
    /// The notice panel.
    engine::Ref<engine::GameObject> firstpanel;
    /// Its close button.
    engine::Ref<engine::GameObject> Exitbutton;

    static void Fields(engine::FieldSet<inapppanel>& f) {
        f("Menu", &inapppanel::Menu)("firstpanel", &inapppanel::firstpanel, engine::FieldFlags::Required)(
            "Exitbutton", &inapppanel::Exitbutton, engine::FieldFlags::Required);
    }
    static void Operations(engine::OperationSet<inapppanel>& o) {
        o("WaitforLoad", &inapppanel::WaitforLoad)("CloseNotice", &inapppanel::CloseNotice);
    }

    /// The accept button: remembered, and the notice goes.
    void WaitforLoad();
    /// The close button: the notice goes until the menu opens again.
    void CloseNotice();

protected:
    void Start() override;
    void Update() override;

private:
    void Exitbutton1();
};

} // namespace game
