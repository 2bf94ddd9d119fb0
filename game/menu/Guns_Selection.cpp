/*
 * Runs the gun shop around one shared index, `g_no`. Gun button, next and previous presses end in
 * ShowGun, which sets the index, switches model, card and highlight, and lets GunCheck bring the
 * buy, select, lock and price views in line with ownership. Ownership and balance live in the
 * key-value store, and a purchase writes them before it touches the views. Next and previous pass
 * through a short sequence, and a newer press cancels the one still waiting. Viewing a locked
 * rifle also moves `g_no`, so TakeOwnedGun has to run before a level starts.
 */
#include "game/menu/Guns_Selection.h"

#include <array>

#include "engine/core/Sequence.h"
#include "engine/store/KeyValueStore.h"
#include "game/menu/MainMenuScript.h"
#include "game/services/Services.h"

namespace game {
namespace {

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

/// Prices of slots 0..9; 0 is not for sale.
constexpr std::array<int, Guns_Selection::kSlots> kPrices = {0, 10000, 15000, 20000, 25000, 30000, 0, 0, 0, 0};
/// The slots bought with cash.
constexpr int kFirstForSale = 1;
// Owned treats every slot outside this range as the player's, so putting another slot up for sale
// takes both a price and a wider range.
constexpr int kLastForSale = 5;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

/// Shows entry `shown` of the list and hides the others.
void ShowOnly(const ObjectList& objects, int shown) {
    // An index outside the list matches no entry and hides them all.
    for (std::size_t i = 0; i < objects.size(); ++i) SetActive(objects[i], static_cast<int>(i) == shown);
}

// buy_Guns writes this key and Owned reads it, "Gun3" for slot 3. With another format, rifles
// already bought would read as locked.
std::string OwnedKey(int slot) { return "Gun" + std::to_string(slot); }

} // namespace

// ---- The price list ---------------------------------------------------------------------------

int Guns_Selection::Price(int slot) { return slot >= 0 && slot < kSlots ? kPrices[static_cast<std::size_t>(slot)] : 0; }

std::string Guns_Selection::PriceLabel(int price) {
    std::string digits = std::to_string(price);
    // Works from the right, so an inserted comma never shifts the positions still to come. "10000"
    // has 5 digits: the comma goes in at 2, giving "10,000", and the next position, -1, ends the
    // loop. Three digits start at 0 and get no comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return "$" + digits;
}

bool Guns_Selection::Owned(int slot) {
    if (slot < kFirstForSale || slot > kLastForSale) return true;
    // A key that was never written reads 0, which means not bought.
    return Services::store().GetInt(OwnedKey(slot), 0) == 1;
}

void Guns_Selection::TakeOwnedGun() {
    // Example: slot 2 is owned and was shown, then locked slot 4 came into view; `g_no` goes back
    // from 4 to 2. Slot 0 is the last resort because Owned accepts it without asking the store.
    if (!Owned(g_no)) g_no = Owned(lastOwned_) ? lastOwned_ : 0;
}

// ---- Scene data -------------------------------------------------------------------------------

void Guns_Selection::Fields(engine::FieldSet<Guns_Selection>& f) {
    using G = Guns_Selection;
    f("GunsPrefebs", &G::GunsPrefebs, engine::FieldFlags::Required)("GunsBuy", &G::GunsBuy, engine::FieldFlags::Required)(
        "Gun_Model", &G::Gun_Model)("Gun_Specification", &G::Gun_Specification)("GUN_BUTTON", &G::GUN_BUTTON)(
        "GUN_PROFILE", &G::GUN_PROFILE)("Selectbtn", &G::Selectbtn, engine::FieldFlags::Required)(
        "PurchasedText", &G::PurchasedText, engine::FieldFlags::Required)(
        "LowCashText", &G::LowCashText, engine::FieldFlags::Required)("LockImage", &G::LockImage, engine::FieldFlags::Required)(
        "cash", &G::cash, engine::FieldFlags::Required)("CashRequired", &G::CashRequired, engine::FieldFlags::Required);
}

void Guns_Selection::Operations(engine::OperationSet<Guns_Selection>& o) {
    using G = Guns_Selection;
    o("Guns_Selected", &G::Guns_Selected)("Select_Gun", &G::Select_Gun, engine::IndexInto(&G::Gun_Model, "Gun_Model"))(
        "NextModleBtn", &G::NextModleBtn, engine::IndexInto(&G::Gun_Model, "Gun_Model"))(
        "PreviousModleBtn", &G::PreviousModleBtn, engine::IndexInto(&G::Gun_Model, "Gun_Model"))("buy_Guns", &G::buy_Guns);
}

// ---- Showing a rifle --------------------------------------------------------------------------

void Guns_Selection::Start() {
    engine::KeyValueStore& store = Services::store();
    // Written only while the key is missing or 0; any other value is kept.
    if (store.GetInt("Reward", 0) == 0) store.SetInt("Reward", 1);
    SetActive(GunsPrefebs, true);
    if (cash) cash->text = MainMenuScript::CashLabel(store.GetInt("Coins", 0));
    // Every gun button shows its own lock from the start, not only the one in view.
    for (int slot = 0; slot < static_cast<int>(GUN_BUTTON.size()); ++slot) SetLockMarker(slot, !Owned(slot));
    // `g_no` is static and outlives the scene, so it may not fit this scene's model list. It must
    // be in range before the lists below use it.
    if (g_no < 0 || g_no >= static_cast<int>(Gun_Model.size())) g_no = 0;
    ShowOnly(Gun_Model, g_no);
    ShowOnly(Gun_Specification, g_no);
    ShowOnly(GUN_PROFILE, g_no);
    Guns_Selected();
}

void Guns_Selection::Guns_Selected() {
    SetActive(GunsPrefebs, true);
    GunCheck();
    MainMenuScript::PlayClickSound();
}

void Guns_Selection::GunCheck() {
    const bool owned = Owned(g_no);
    // Only owned rifles are remembered. Browsing past locked ones leaves the fallback of
    // TakeOwnedGun where it was.
    if (owned) lastOwned_ = g_no;
    ShowState(owned);
    SetLockMarker(g_no, !owned);
}

void Guns_Selection::ShowState(bool owned) {
    SetActive(GunsBuy, !owned);
    SetActive(Selectbtn, owned);
    SetActive(LockImage, !owned);
    // The price text is handled last, so that a missing one skips nothing but itself.
    if (!CashRequired) return;
    CashRequired->gameObject().SetActive(!owned);
    CashRequired->text = owned ? std::string() : PriceLabel(Price(g_no));
}

void Guns_Selection::SetLockMarker(int slot, bool locked) {
    // The button list may be shorter than the number of slots or have empty entries; such slots
    // simply have no marker to change.
    if (slot < 0 || slot >= static_cast<int>(GUN_BUTTON.size()) || !GUN_BUTTON[slot]) return;
    const auto& children = GUN_BUTTON[slot]->transform().children();
    if (!children.empty()) children[0]->gameObject().SetActive(locked);
}

void Guns_Selection::ShowGun(int slot) {
    // Set first, because GunCheck reads the slot from `g_no` and not from an argument.
    g_no = slot;
    ShowOnly(Gun_Model, slot);
    ShowOnly(Gun_Specification, slot);
    ShowOnly(GUN_PROFILE, slot);
    GunCheck();
}

void Guns_Selection::Select_Gun(int Gun) {
    // Without this, a next or previous press still waiting would replace the rifle picked here a
    // moment later.
    CancelChange();
    SetActive(PurchasedText, false);
    ShowGun(Gun);
    MainMenuScript::PlayClickSound();
}

void Guns_Selection::CancelChange() {
    // 0 means that nothing is waiting.
    if (pendingChange_ != 0) StopSequence(pendingChange_);
    pendingChange_ = 0;
}

void Guns_Selection::NextModleBtn(int gun) {
    if (PurchasedText && PurchasedText->activeSelf()) PurchasedText->SetActive(false);
    CancelChange();
    // The test looks at the slot in view, not at `gun`. With ten models, a press at slot 9 goes to
    // slot 0 whatever the button passes; at slots 0 to 8 the button's own `gun` is shown after the
    // wait.
    if (g_no < static_cast<int>(Gun_Model.size()) - 1)
        pendingChange_ = StartSequence(NextGun(gun));
    else
        ShowGun(0);
    MainMenuScript::PlayClickSound();
}

void Guns_Selection::PreviousModleBtn(int gun) {
    if (PurchasedText && PurchasedText->activeSelf()) PurchasedText->SetActive(false);
    CancelChange();
    // There is no wrap in this direction: the button's argument alone decides which rifle comes
    // next.
    pendingChange_ = StartSequence(PreviousGun(gun));
    MainMenuScript::PlayClickSound();
}

engine::Sequence Guns_Selection::NextGun(int gun) {
    co_await engine::WaitSeconds(kChangeWait);
    // Cleared before the rifle is shown, so changePending turns false and a later press does not
    // try to stop a sequence that has done its waiting.
    pendingChange_ = 0;
    ShowGun(gun);
}

engine::Sequence Guns_Selection::PreviousGun(int gun) {
    co_await engine::WaitSeconds(kChangeWait);
    pendingChange_ = 0;
    ShowGun(gun);
}

// ---- Buying -----------------------------------------------------------------------------------

void Guns_Selection::buy_Guns() {
    engine::KeyValueStore& store = Services::store();
    const int price = Price(g_no);
    const int coins = store.GetInt("Coins", 0);
    // The price test is needed because a price of 0 would pass the coins test at any balance. A
    // refused press writes nothing to the store.
    if (price == 0 || coins < price || Owned(g_no)) {
        SetActive(LowCashText, true);
        Invoke("textoff", kMessageSeconds, [this] { textoff(); });
        MainMenuScript::PlayClickSound();
        return;
    }
    // With 12000 coins and slot 1 at 10000, 2000 is stored. The same difference goes into both
    // labels below, so they agree with the store.
    store.SetInt("Coins", coins - price);
    store.SetInt(OwnedKey(g_no), 1);
    if (cash) cash->text = MainMenuScript::CashLabel(coins - price);
    // The menu fills its own balance text in its Start, so a purchase has to update it here as
    // well.
    if (MainMenuScript* menu = MainMenuScript::instance.get())
        if (menu->CashText) menu->CashText->text = MainMenuScript::CashLabel(coins - price);
    // The views are set directly here and GunCheck does not run, so the new rifle must be
    // remembered by hand.
    lastOwned_ = g_no;
    SetActive(GunsBuy, false);
    SetActive(PurchasedText, true);
    SetActive(Selectbtn, true);
    SetActive(LockImage, false);
    SetLockMarker(g_no, false);
    if (CashRequired) {
        CashRequired->text.clear();
        CashRequired->gameObject().SetActive(false);
    }
    Invoke("textoff", kMessageSeconds, [this] { textoff(); });
    MainMenuScript::PlayClickSound();
}

// One timed callback serves both messages; hiding the one that is not up changes nothing.
void Guns_Selection::textoff() {
    SetActive(PurchasedText, false);
    SetActive(LowCashText, false);
}

} // namespace game
