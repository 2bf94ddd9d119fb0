#pragma once
// The gun shop, the last panel before a level: one rifle model shown at a time with its card, a
// row of gun buttons with lock markers, the balance, and a buy button (rifle locked) or a select
// button (rifle owned). The rifle shown is the static `g_no`, which is also the rifle taken into
// the level (the gameplay screen shows the models at that index).
//
// Slots 0..9. Slot 0 is every player's; slots 1..5 are bought with "Coins" at their price and
// owned once "Gun1".."Gun5" read 1; slots 6..9 are never sold and every player has them. Every
// view of a locked rifle shows its real price ("$10,000").

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/core/StaticFields.h"
#include "engine/ui/Text.h"

namespace game {

class Guns_Selection : public engine::Behaviour {
public:
    /// Slot shown now, and the rifle taken into the level; survives scene loads (not runs).
    static inline int g_no = 0;
    static void Statics(engine::StaticSet<Guns_Selection>& s) { s("g_no", &g_no)("lastOwned", &lastOwned_); }
    /// Number of shop slots.
    static constexpr int kSlots = 10;
    /// Seconds the purchase and low-cash messages stay up.
    static constexpr float kMessageSeconds = 3;
    /// Scaled seconds a next or previous press waits before the model changes.
    static constexpr float kChangeWait = 0.001f;

    /// Price of a slot for sale (1..5); 0 for slots that are not sold.
    static int Price(int slot);
    /// "$" and the price with thousands separators: "$10,000".
    static std::string PriceLabel(int price);
    /// Whether the player has the rifle of `slot` (0 and 6..9 always; 1..5 once bought).
    static bool Owned(int slot);
    /// Makes `g_no` a rifle the player owns: a locked one gives way to the last owned rifle shown.
    static void TakeOwnedGun();

    /// Root of the shop's rifle models; shown when the shop starts.
    engine::Ref<engine::GameObject> GunsPrefebs;
    /// Buy button (bound to buy_Guns).
    engine::Ref<engine::GameObject> GunsBuy;
    /// One model, card, gun button (child 0: its lock marker) and highlight per slot.
    std::vector<engine::Ref<engine::GameObject>> Gun_Model;
    std::vector<engine::Ref<engine::GameObject>> Gun_Specification;
    std::vector<engine::Ref<engine::GameObject>> GUN_BUTTON;
    std::vector<engine::Ref<engine::GameObject>> GUN_PROFILE;
    /// Select button, shown for owned rifles.
    engine::Ref<engine::GameObject> Selectbtn;
    engine::Ref<engine::GameObject> PurchasedText;
    engine::Ref<engine::GameObject> LowCashText;
    /// Lock overlay, shown for locked rifles.
    engine::Ref<engine::GameObject> LockImage;
    /// "$ " + the balance.
    engine::Ref<engine::Text> cash;
    /// Price of a locked rifle.
    engine::Ref<engine::Text> CashRequired;

    static void Fields(engine::FieldSet<Guns_Selection>& f);
    static void Operations(engine::OperationSet<Guns_Selection>& o);

    // Bound to buttons.
    void Guns_Selected();
    /// Shows the rifle of a gun button at once.
    void Select_Gun(int Gun);
    /// Shows `gun` after a moment; from the last slot the shop wraps to slot 0 at once.
    void NextModleBtn(int gun);
    void PreviousModleBtn(int gun);
    void buy_Guns();

    /// A next or previous change is waiting to show its rifle.
    bool changePending() const { return pendingChange_ != 0; }

protected:
    void Start() override;

private:
    void GunCheck();
    void ShowGun(int slot);
    void ShowState(bool owned);
    void SetLockMarker(int slot, bool locked);
    void CancelChange();
    engine::Sequence NextGun(int gun);
    engine::Sequence PreviousGun(int gun);
    void textoff();

    /// The last owned rifle shown (TakeOwnedGun's fallback); lasts like g_no.
    static inline int lastOwned_ = 0;
    std::uint64_t pendingChange_ = 0;
};

} // namespace game
