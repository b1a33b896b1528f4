// The rifle panel's shop on the real menu scene: buying rifles through their buy buttons, the price tags and
// customise buttons that follow ownership, the rifle hint, the rifle camera's poses, the fading purchase
// messages and the daily bonus.
#include "MenuFixture.h"

#include "engine/ui/Text.h"
#include "game/content/MenuPanels.h"
#include "game/frontend/PurchaseFadeOut.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/flowObject.h"

namespace {

using eng::PreferenceStore;

class RifleShop : public MenuFixture {
  protected:
    /// The menu opened on the rifle panel, paged on k - 1 times with its next buttons.
    MenuManager& openOn(int k) {
        // Paging starts from the stored rifle. With an empty store that is rifle 1, so k is the
        // rifle reached; with rifle 2 stored, k = 1 already stands on rifle 2.
        MenuManager& m = openMenu();
        tap(*named("PlayButton"));
        // Every page has its own next button of the same name, and the lookup finds the one on the
        // page now showing.
        for (int i = 1; i < k; ++i)
            tap(*named("Next"));
        return m;
    }
};

// Tests both sides of the price limit: exactly the price buys and leaves 0 coins, while one coin
// less leaves store, balance and buttons untouched.
TEST_F(RifleShop, BuyingAtThePriceOwnsTheRifleAndOneCoinShortChangesNothing) {
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c :
         {Case{game::menu::kRiflePrices[1], true}, Case{game::menu::kRiflePrices[1] - 1, false}}) {
        // A fresh store for each case; otherwise the rifle bought in the first would still be
        // owned in the second.
        PreferenceStore::open(":memory:");
        PreferenceStore::setInt("Coins", c.coins);
        MenuManager& m = openOn(2);
        ASSERT_TRUE(shown(m.gunsspecs[1]));
        eng::Object* buy = named(game::menu::kBuyButton);
        ASSERT_NE(buy, nullptr);
        tap(*buy);
        // Ownership is stored under the rifle's number counted from 1, so key 2 belongs to index 1
        // of the prices and panels.
        EXPECT_EQ(PreferenceStore::getString("2"), c.bought ? "Unlocked" : "") << c.coins;
        EXPECT_EQ(PreferenceStore::getInt("Coins"), c.bought ? 0 : c.coins);
        EXPECT_EQ(m.PurchaseSuccesfully->object().activeSelf(), c.bought);
        EXPECT_EQ(m.UnsuffiecentBalance->object().activeSelf(), !c.bought);
        // The pointer from before the tap is used because a lookup by name would no longer find
        // the hidden button.
        EXPECT_EQ(buy->activeSelf(), !c.bought) << "a bought rifle's buy button goes";
        EXPECT_EQ(m.coins->text, std::to_string(c.bought ? 0 : c.coins));
        // This list leaves out rifle 1, which is never for sale, so index 0 belongs to rifle 2.
        EXPECT_EQ(m.NextButtons[0]->interactable, c.bought);
    }
}

TEST_F(RifleShop, APriceTagAndItsButtonFollowOwnershipOnTheNextFrame) {
    MenuManager& m = openOn(3);
    // Three tags cover rifles 2 to 4, which makes index 1 the tag of rifle 3.
    ASSERT_EQ(m.GunPrices.size(), 3u);
    EXPECT_TRUE(shown(m.GunPrices[1]));
    EXPECT_FALSE(m.NextButtons[1]->interactable);
    // Another copy of the game bought rifle 3: the panel follows on its next frame.
    PreferenceStore::setString("3", "Unlocked");
    // Writing to the store changes nothing on screen by itself; the panel reads ownership once a
    // frame runs.
    EXPECT_TRUE(shown(m.GunPrices[1]));
    engine.frame(kFrame);
    EXPECT_FALSE(shown(m.GunPrices[1]));
    EXPECT_TRUE(m.NextButtons[1]->interactable);
    EXPECT_TRUE(m.GunPrices[0]->activeSelf()) << "rifle 2 is still for sale";
    EXPECT_FALSE(m.NextButtons[0]->interactable);
}

// Both refusals must come before any payment: 5000 coins would cover the 1500, yet the balance
// stays whole.
TEST_F(RifleShop, AnOwnedRifleIsNotSoldTwice) {
    PreferenceStore::setInt("Coins", 5000);
    PreferenceStore::setString("2", "Unlocked");
    EXPECT_EQ(game::keys::buyRifle(2, 1500), game::keys::RifleSale::AlreadyOwned);
    EXPECT_EQ(game::keys::buyRifle(1, 0), game::keys::RifleSale::NotForSale);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 5000);
}

// The hint needs rifle 2 and at least five completed levels. Once up, it stays while paging to
// rifle 3 and goes when it is switched off.
TEST_F(RifleShop, TheRifleHintShowsOnRifleTwoAtLevelFiveAndStaysWhenPaging) {
    PreferenceStore::setInt("DeerLevelCompleted", 5);
    PreferenceStore::setInt("Sniper", 2); // the panel opens on rifle 2
    MenuManager& m = openOn(1);
    ASSERT_TRUE(shown(m.gunsspecs[1]));
    EXPECT_TRUE(shown(m.PnlSelectSniperMsg));
    tap(*named("Next"));
    EXPECT_TRUE(shown(m.gunsspecs[2]));
    EXPECT_TRUE(shown(m.PnlSelectSniperMsg));
    m.ActivatePnlSelectSniper(false);
    EXPECT_FALSE(shown(m.PnlSelectSniperMsg));

    PreferenceStore::setInt("DeerLevelCompleted", 4);
    // Rifle 2 is still stored, so the level count of 4 is the only thing that differs from the
    // first half.
    EXPECT_FALSE(shown(openOn(1).PnlSelectSniperMsg));
}

// Each case pairs a button's handler with the marker the camera should travel to, both given as
// pointers to members of the menu.
TEST_F(RifleShop, TheViewFlagsPickTheCameraPoseInTheirOrder) {
    MenuManager& m = openOn(1);
    struct Case {
        void (MenuManager::*press)();
        const eng::Ref<eng::Object> MenuManager::*pose;
    };
    // Body and infrared share a pose, so the scope case stands between them and the camera has to
    // leave and come back.
    for (const Case c : {Case{&MenuManager::muzzleupdate, &MenuManager::campos3},
                         Case{&MenuManager::bodyupdate, &MenuManager::campos2},
                         Case{&MenuManager::scopeupdate, &MenuManager::campos4},
                         Case{&MenuManager::infaredupdate, &MenuManager::campos2},
                         Case{&MenuManager::backbuttfromupgratde, &MenuManager::campos1}}) {
        (m.*c.press)();
        // Four seconds of frames, since the camera glides to its pose and is compared only once it
        // has come to rest.
        engine.runFrames(240, kFrame);
        const eng::Vec3 at = m.weaponsCamera->transform().position();
        EXPECT_LT(glm::distance(at, (m.*c.pose)->transform().position()), 0.01f);
    }
    // Infrared, then the upgrade view: still the body close-up, the infrared highlight still lit.
    m.infaredupdate();
    m.upgateweponbut();
    // The upgrade view clears the infrared flag but not the highlight at index 3, so flags and
    // highlights can differ here.
    EXPECT_TRUE(m.upgaredebool);
    EXPECT_FALSE(m.infaredbool);
    engine.runFrames(240, kFrame);
    EXPECT_LT(glm::distance(m.weaponsCamera->transform().position(), m.campos2->transform().position()),
              0.01f);
    EXPECT_TRUE(m.insidebuttonimagwa[3]->activeSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m.insidebuttonimagwa[size_t(i)]->activeSelf()) << i;
}

// The message fades by its alpha, hides itself at the end and gets its full alpha back while
// hidden, ready for the next failed purchase.
TEST_F(RifleShop, APurchaseMessageFadesOutThenComesBackAtFullColour) {
    MenuManager& m = openOn(2);
    eng::Text& msg = *m.UnsuffiecentBalance;
    const eng::Vec4 full = msg.color;
    tap(*named(game::menu::kBuyButton)); // no coins
    ASSERT_TRUE(msg.object().activeSelf());
    // A sixth of a second in, the message must be partly faded but still readable.
    engine.runFrames(10, kFrame);
    EXPECT_LT(msg.color.w, full.w);
    EXPECT_GT(msg.color.w, 0.3f);
    engine.runFrames(120, kFrame);
    EXPECT_FALSE(msg.object().activeSelf());
    // Restoring the alpha matters because the same text object is used again; without it the next
    // message would start out invisible.
    EXPECT_EQ(msg.color.w, full.w);
    tap(*named(game::menu::kBuyButton));
    EXPECT_TRUE(msg.object().activeSelf());
    // A tap runs two frames, so the new fade may already have begun and the alpha is only required
    // to be near full.
    EXPECT_GT(msg.color.w, 0.8f);
}

// The claim is limited by the day kept in the store, while the plain reward has no such limit and
// pays on each call.
TEST_F(RifleShop, TheDailyBonusPaysOncePerDayAndGiveRewardEveryTime) {
    MenuManager& m = openMenu();
    tap(*named("BonusButton"));
    engine.runFrames(30, kFrame);
    ASSERT_NE(named(game::menu::kDailyBonus), nullptr);
    tap(*named(game::menu::kDailyBonus));
    EXPECT_EQ(PreferenceStore::getInt("Coins"), MenuManager::kBonusCoins);
    EXPECT_EQ(PreferenceStore::getInt("BonusDate"), game::keys::calendarDay());
    EXPECT_FALSE(m.dailyBonusButton->interactable);
    // Calling the handler directly shows that the stored date stops a second payment, not merely
    // the disabled button.
    m.ClaimDailyBonus(); // a second claim the same day, past the button
    EXPECT_EQ(PreferenceStore::getInt("Coins"), MenuManager::kBonusCoins);
    // Yesterday's claim leaves today's to be had.
    PreferenceStore::setInt("BonusDate", 20000101);
    m.ClaimDailyBonus();
    // Two paid claims make twice the bonus; the two rewards that follow bring it to four times.
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 2 * MenuManager::kBonusCoins);
    m.GiveReward();
    m.GiveReward();
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 4 * MenuManager::kBonusCoins);
    EXPECT_EQ(m.coins->text, std::to_string(4 * MenuManager::kBonusCoins));
    EXPECT_FALSE(game::keys::claimDailyBonus(123, 1000)) << "not a date";
}

TEST_F(RifleShop, CustomisingARifleChoosesItAndTheScopeBuyShowsOnItsModel) {
    // The scope takes the whole 200, which is why the balance is expected to be 0 after the
    // purchase.
    PreferenceStore::setInt("Coins", 200);
    // Ownership is set up front, since the customise button is offered only for a rifle the player
    // has.
    PreferenceStore::setString("2", "Unlocked");
    MenuManager& m = openOn(2);
    tap(*named(game::menu::kCustomiseButton));
    // Opening the customise panel also stores this rifle as the chosen one.
    EXPECT_EQ(PreferenceStore::getInt("Sniper"), 2);
    ASSERT_TRUE(shown(m.updatepanel));
    EXPECT_TRUE(shown(m.guns[1]));
    tap(*named("ScopeButton"));
    ASSERT_NE(named("BuyScope"), nullptr);
    tap(*named("BuyScope"));
    EXPECT_EQ(PreferenceStore::getInt("Scope1"), 1);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 0);
    tap(*named("ShopDone"));
    EXPECT_FALSE(shown(m.updatepanel));
    EXPECT_TRUE(shown(m.gunsspecs[1]));
    // The default view fits the bought scope: variant 1 of rifle 2's scope holder.
    const auto& scopes = m.flowobj->gun[1]->transform().children();
    // Exactly one child of the holder may be active, so fitting the bought scope must also hide
    // the other variants.
    for (size_t v = 0; v < scopes.size(); ++v)
        EXPECT_EQ(scopes[v]->object().activeSelf(), v == 1) << v;
}

} // namespace
