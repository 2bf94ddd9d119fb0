/*
 * Shows the close button after a delay if the notice is active at start, and hides the notice once
 * the saved flag reads 1.
 */
#include "game/menu/inapppanel.h"

#include "engine/store/KeyValueStore.h"
#include "game/services/Services.h"

namespace game {

void inapppanel::Start() {
    if (firstpanel && firstpanel->activeSelf()) Invoke("Exitbutton1", kCloseDelay, [this] { Exitbutton1(); });
}

void inapppanel::Exitbutton1() {
    if (Exitbutton) Exitbutton->SetActive(true);
}

// Checked every frame, so a notice accepted on an earlier visit goes at the first update.
void inapppanel::Update() {
    if (firstpanel && Services::store().GetInt("PrivacyPolicy", 0) == 1) firstpanel->SetActive(false);
}

void inapppanel::WaitforLoad() {
    engine::KeyValueStore& store = Services::store();
    if (store.GetInt("PrivacyPolicy", 0) != 0) return;
    store.SetInt("PrivacyPolicy", 1);
    if (firstpanel) firstpanel->SetActive(false);
}

void inapppanel::CloseNotice() {
    if (firstpanel) firstpanel->SetActive(false);
}

} // namespace game
