// The gun shop: prices and ownership, purchases, the rifle in view (browsing, wrapping, the gun
// buttons) and the rifle taken into the level.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/menu/Guns_Selection.h"
#include "tests/game/menu/MenuScene.h"

namespace game {
namespace {

using test::MenuGame;

// Opens the menu with a chosen balance and rifle in view, then the shop. Coins and g_no are set
// before OpenMenu so that the menu and the shop find them when they start, and the one frame lets
// the shop settle before a test looks at it.
struct Shop {
    MenuGame game;
    explicit Shop(int coins = 0, int shown = 0) {
        game.store.SetInt("Coins", coins);
        Guns_Selection::g_no = shown;
        game.OpenMenu();
        game.Object("Shop").SetActive(true);
        game.Frames(1);
    }
    Guns_Selection& shop() { return *game.Object("Shop").GetComponent<Guns_Selection>(); }
    std::string Text(const char* path) { return game.Object(path).GetComponent<engine::Text>()->text; }
    bool Active(const std::string& path) { return game.Active(path.c_str()); }
    /// Only the model, card and frame of `slot` are shown.
    void ExpectShows(int slot) {
        EXPECT_EQ(Guns_Selection::g_no, slot);
        // Goes through every slot and not just the wanted one, so a model, card or frame left on
        // from the previous rifle fails too.
        for (int i = 0; i < Guns_Selection::kSlots; ++i) {
            const std::string n = std::to_string(i);
            EXPECT_EQ(Active("Rifles/Rifle" + n), i == slot) << i;
            EXPECT_EQ(Active("Shop/Cards/Card" + n), i == slot) << i;
            EXPECT_EQ(Active("Shop/Frames/Frame" + n), i == slot) << i;
        }
    }
};

TEST(GunShop, PricesLabelsAndOwnership) {
    EXPECT_EQ(Guns_Selection::PriceLabel(10000), "$10,000");
    EXPECT_EQ(Guns_Selection::PriceLabel(5000), "$5,000");
    EXPECT_EQ(Guns_Selection::PriceLabel(1250000), "$1,250,000");
    EXPECT_EQ(Guns_Selection::PriceLabel(700), "$700");
    // Needs one entry per slot, as the loop below indexes it up to kSlots. The zero prices belong
    // to slot 0 and slots 6 to 9, which are owned without any stored key.
    const int prices[] = {0, 10000, 15000, 20000, 25000, 30000, 0, 0, 0, 0};
    MenuGame game;
    game.store.SetInt("Gun3", 1);
    game.store.SetInt("Gun4", 2);  // only 1 means owned
    for (int slot = 0; slot < Guns_Selection::kSlots; ++slot) {
        EXPECT_EQ(Guns_Selection::Price(slot), prices[slot]) << slot;
        // Slot 3 is owned through its stored 1, while the 2 stored for slot 4 leaves it locked.
        const bool owned = slot == 0 || slot == 3 || slot >= 6;
        EXPECT_EQ(Guns_Selection::Owned(slot), owned) << slot;
    }
}

// buy_Guns acts on the rifle in view, so each case opens the shop on the slot it wants to buy. A
// refusal leaves coins and key alone and shows LowCash whatever its cause, even with 1000000 coins
// on slot 0, 6 or 9.
TEST(GunShop, APurchaseNeedsTheFullPriceAndOnlySlotsOneToFiveAreSold) {
    struct Case {
        int coins, slot;
        bool bought;
    };
    for (const Case c : {Case{10000, 1, true}, Case{9999, 1, false}, Case{29999, 5, false}, Case{30000, 5, true},
                         Case{1000000, 0, false}, Case{1000000, 6, false}, Case{1000000, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " on slot " + std::to_string(c.slot));
        Shop s(c.coins, c.slot);
        const std::string key = "Gun" + std::to_string(c.slot);
        s.shop().buy_Guns();
        // The default of -1 tells a missing key from a balance of zero, which is what 10000 coins
        // less the price of 10000 leaves.
        EXPECT_EQ(s.game.store.GetInt("Coins", -1), c.bought ? c.coins - Guns_Selection::Price(c.slot) : c.coins);
        EXPECT_EQ(s.game.store.GetInt(key, 0), c.bought ? 1 : 0);
        EXPECT_EQ(s.Active("Shop/Purchased"), c.bought);
        EXPECT_EQ(s.Active("Shop/LowCash"), !c.bought);
        if (c.bought) {
            EXPECT_EQ(s.Text("Cash"), "$ " + std::to_string(c.coins - Guns_Selection::Price(c.slot)));
            EXPECT_FALSE(s.Active("Shop/Buy"));
            EXPECT_TRUE(s.Active("Shop/Select"));
            EXPECT_FALSE(s.Active("Shop/LockImage"));
            EXPECT_FALSE(s.Active("Shop/Row/Gun" + std::to_string(c.slot) + "/Lock"));
            EXPECT_FALSE(s.Active("Shop/Price"));
            s.shop().buy_Guns();  // bought once: a second tap takes nothing
            EXPECT_EQ(s.game.store.GetInt("Coins", -1), c.coins - Guns_Selection::Price(c.slot));
        }
        // Either message goes away by itself within three seconds: 182 frames at 60 per second are
        // just over that.
        s.game.Frames(3 * 60 + 2);
        EXPECT_FALSE(s.Active("Shop/Purchased"));
        EXPECT_FALSE(s.Active("Shop/LowCash"));
    }
}

TEST(GunShop, OpeningOnALockedRifleShowsItsPriceAndEveryButtonItsLock) {
    Shop s(0, 2);
    s.ExpectShows(2);
    EXPECT_EQ(s.Text("Shop/Price"), "$15,000");
    EXPECT_TRUE(s.Active("Shop/Price"));
    EXPECT_TRUE(s.Active("Shop/Buy"));
    EXPECT_FALSE(s.Active("Shop/Select"));
    EXPECT_TRUE(s.Active("Shop/LockImage"));
    // Opening the shop is enough to leave this key at 1; no purchase is involved.
    EXPECT_EQ(s.game.store.GetInt("Reward", 0), 1);
    for (int slot = 0; slot < Guns_Selection::kSlots; ++slot)
        EXPECT_EQ(s.Active("Shop/Row/Gun" + std::to_string(slot) + "/Lock"), slot >= 1 && slot <= 5) << slot;
}

// A next or previous press is normally held until a following frame, which changePending reports,
// while a gun button and the wrap from the last slot take effect within the call. The argument of
// each press is the slot expected to come into view.
TEST(GunShop, BrowsingShowsOneRifleWrapsAtTheEndAndALaterPressCancelsAWaitingOne) {
    Shop s;
    s.shop().NextModleBtn(1);
    EXPECT_TRUE(s.shop().changePending());
    s.game.Frames(1);
    s.ExpectShows(1);
    EXPECT_EQ(s.Text("Shop/Price"), "$10,000");

    // Next, then previous before the first change showed: only the last press counts.
    s.shop().NextModleBtn(2);
    s.shop().PreviousModleBtn(0);
    // Two frames give a surviving first press time to show slot 2, so seeing slot 0 proves that it
    // was dropped.
    s.game.Frames(2);
    EXPECT_FALSE(s.shop().changePending());
    s.ExpectShows(0);
    EXPECT_TRUE(s.Active("Shop/Select"));
    EXPECT_FALSE(s.Active("Shop/Price"));

    s.shop().Select_Gun(9);  // a gun button shows its rifle at once
    s.ExpectShows(9);
    EXPECT_TRUE(s.Active("Shop/Select"));  // never sold, every player's
    s.shop().NextModleBtn(0);  // from the last slot: back to slot 0 at once
    s.ExpectShows(0);
}

// TakeOwnedGun keeps the rifle in view if it is owned and otherwise goes back to the last owned
// one that was shown. Here 20000 coins pay 15000 for slot 2, slot 4 stays locked and gives way to
// 2, and slot 7 is kept because it needs no purchase.
TEST(GunShop, TheRifleTakenIntoALevelIsAlwaysOwned) {
    Shop s(20000);
    s.shop().Select_Gun(2);
    s.shop().buy_Guns();
    s.shop().Select_Gun(4);  // locked, in view
    Guns_Selection::TakeOwnedGun();
    EXPECT_EQ(Guns_Selection::g_no, 2);
    s.shop().Select_Gun(7);
    Guns_Selection::TakeOwnedGun();
    EXPECT_EQ(Guns_Selection::g_no, 7);
}

} // namespace
} // namespace game
