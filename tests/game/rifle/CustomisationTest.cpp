// The rifle customisation: the menu shop's views and purchases on a small stand of four rifles, and the
// gameplay fit of what was bought.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/rifle/flowObject.h"
#include "game/rifle/scopeandmuzzlechange.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using eng::Object;
using eng::PreferenceStore;
// Passed to engine.frame as the length of one frame, a sixtieth of a second.
constexpr float kFrame = 1.f / 60.f;

// Gives a test four model rifles and an open store, with neither component in the scene yet. A
// test adds shop(), fit() or both, and since both are wired to the same models, either can change
// what shownVariant and materialOf report.
class Customisation : public ::testing::Test {
  protected:
    // The pointers are borrowed from the scene and dangle once resetScene replaces it; SetUp fills
    // them again. The skins are shared with the components that shop() and fit() build.
    struct Rifle {
        Object* scopes;
        Object* muzzles;
        eng::MeshRenderer* body;
        std::vector<std::shared_ptr<eng::Material>> skins;
    };

    // The TearDown counterpart closes the store opened here. One test calls this again inside its
    // loop, so nothing here may rely on running just once per test.
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Statics::resetAll();
        PreferenceStore::open(":memory:");
        scene = &engine.resetScene();
        for (int k = 0; k < 4; ++k) {
            Object& model = scene->createObject("Gun" + std::to_string(k + 1));
            // Braced initialisers run left to right, so both holders exist before the renderer is
            // added. The skin list starts empty and is filled below.
            Rifle r{&holder(model, "Scopes"),
                    &holder(model, "Muzzles"),
                    &model.addComponent<eng::MeshRenderer>(),
                    {}};
            for (int m = 0; m < 4; ++m)
                r.skins.push_back(eng::Material::create());
            // Material 0 is the fit as built, so materialOf gives 0 until a component changes it.
            r.body->setMaterial(r.skins[0]);
            rifles[size_t(k)] = r;
        }
    }
    void TearDown() override { PreferenceStore::close(); }

    // Builds a child with four variants of which just number 0 is active, the state a test sees
    // when no component has touched the model.
    Object& holder(Object& parent, const char* name) {
        Object& h = scene->createObject(name, &parent);
        for (int v = 0; v < 4; ++v)
            scene->createObject("Variant" + std::to_string(v), &h).setActive(v == 0);
        return h;
    }
    // Returns the index of the active child. With children 1 and 3 both active, shown ends at 3
    // but count is 2, so the result is -2 and a component that forgot to hide the old variant
    // fails the test.
    static int shownVariant(const Object* holder) {
        int shown = -1, count = 0;
        const auto& kids = holder->transform().children();
        for (size_t v = 0; v < kids.size(); ++v)
            if (kids[v]->object().activeSelf()) {
                shown = int(v);
                ++count;
            }
        return count == 1 ? shown : -2; // -2: not exactly one shown
    }
    // Takes the rifle number from 1, unlike the rifles array, so materialOf(3) reads rifles[2]. It
    // compares shared pointers, so another rifle's material gives -1 even if it looks the same.
    int materialOf(int k) const {
        const auto& r = rifles[size_t(k - 1)];
        for (size_t m = 0; m < r.skins.size(); ++m)
            if (r.body->material() == r.skins[m]) return int(m);
        return -1;
    }

    // Must run before a test reads buttons, which holds null pointers until then. The shop's views
    // are applied by engine.frame, so tests run a frame before looking at a model.
    flowObject& shop() {
        auto& f = scene->createObject("flowObject").addComponent<flowObject>();
        // The three lists are filled in step, so one index means the same rifle in each: index 2
        // is rifle 3.
        for (auto& r : rifles) {
            f.gun.emplace_back(r.scopes);
            f.gunmuzzle.emplace_back(r.muzzles);
            f.meshrenderer.emplace_back(r.body);
        }
        f.gunsmat = rifles[0].skins;
        f.gunsmat1 = rifles[1].skins;
        f.gunsmat2 = rifles[2].skins;
        f.gunsmat3 = rifles[3].skins;
        // By the tests below, button 0 goes with the scope view, 1 with the muzzle view and 2 with
        // the body view.
        for (int b = 0; b < 4; ++b) {
            buttons[size_t(b)] = &scene->createObject("Buy" + std::to_string(b));
            f.gunonebuybtn.emplace_back(buttons[size_t(b)]);
        }
        return f;
    }
    // The component has separate fields for each rifle, so the arrays below hold pointers to those
    // fields and one loop can fill them by index. Writing through the pointers changes f itself.
    scopeandmuzzlechange& fit() {
        auto& f = scene->createObject("RifleFit").addComponent<scopeandmuzzlechange>();
        std::array<std::vector<eng::Ref<Object>>*, 4> scopes{&f.gun1scopes, &f.gun2scopes, &f.gun3scopes,
                                                             &f.gun4scopes};
        std::array<std::vector<eng::Ref<Object>>*, 4> muzzles{&f.gun1muzzle, &f.gun2muzzle, &f.gun3muzzle,
                                                              &f.gun4muzzle};
        std::array<std::vector<std::shared_ptr<eng::Material>>*, 4> skins{&f.gun1skin, &f.gun2skin,
                                                                          &f.gun3skin, &f.gun4skin};
        std::array<eng::Ref<eng::MeshRenderer>*, 4> meshes{&f.gun1mesh, &f.gun2mesh, &f.gun3mesh,
                                                           &f.gun4mesh};
        for (size_t k = 0; k < 4; ++k) {
            // The fitter is given the variants themselves, in child order, where the shop is given
            // their holder.
            for (auto* t : rifles[k].scopes->transform().children())
                scopes[k]->emplace_back(&t->object());
            for (auto* t : rifles[k].muzzles->transform().children())
                muzzles[k]->emplace_back(&t->object());
            *skins[k] = rifles[k].skins;
            *meshes[k] = rifles[k].body;
        }
        return f;
    }

    eng::Engine engine;
    eng::Scene* scene = nullptr;
    // Indexed by rifle number less one.
    std::array<Rifle, 4> rifles{};
    std::array<Object*, 4> buttons{};
};

// Sniper is left unset, and rifle 1 is the one checked. The shop stays in the scene when fit() is
// added, so the second frame runs with both present.
TEST_F(Customisation, AFreshStoreShowsTheFactoryFitInTheShopAndInPlay) {
    shop();
    engine.frame(kFrame);
    EXPECT_EQ(shownVariant(rifles[0].scopes), 0);
    EXPECT_EQ(shownVariant(rifles[0].muzzles), 0);
    EXPECT_EQ(materialOf(1), 0);
    for (Object* b : buttons)
        EXPECT_FALSE(b->activeSelf()) << "the default view offers nothing to buy";
    fit();
    engine.frame(kFrame);
    EXPECT_EQ(shownVariant(rifles[0].scopes), 0);
    EXPECT_EQ(materialOf(1), 0);
}

// At 199 coins the purchase is refused with nothing changed; at exactly 200 it goes through and
// leaves 0. No frame runs here, so a purchase must reach the store within the call.
TEST_F(Customisation, BuyingAScopeTakesItsPriceOrNothing) {
    PreferenceStore::setInt("Sniper", 1);
    flowObject& f = shop();
    PreferenceStore::setInt("Coins", 199);
    f.buyscope();
    EXPECT_EQ(PreferenceStore::getInt("Scope"), 0);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 199);
    PreferenceStore::setInt("Coins", 200);
    f.buyscope();
    EXPECT_EQ(PreferenceStore::getInt("Scope"), 1);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 0);
    EXPECT_FALSE(f.buybool);
    // A muzzle and a body finish together cost 700, so both must be sold for the coins to end at
    // 0.
    PreferenceStore::setInt("Coins", 700);
    f.buymuzzle();
    f.buybody();
    EXPECT_EQ(PreferenceStore::getInt("Muzzle"), 1);
    EXPECT_EQ(PreferenceStore::getInt("bodycolor"), 1);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 0);
}

// Rifle 1's keys have no suffix and later rifles use their number less one, so rifle 3 uses
// Scope2. The 900 coins cover 200 for the scope and 700 for the other two.
TEST_F(Customisation, RifleThreeUsesItsOwnKeyRowAndModel) {
    PreferenceStore::setInt("Sniper", 3);
    PreferenceStore::setInt("Coins", 900);
    flowObject& f = shop();
    f.buyscope();
    f.buymuzzle();
    f.buybody();
    for (const char* key : {"Scope2", "Muzzle2", "bodycolor2"})
        EXPECT_EQ(PreferenceStore::getInt(key), 1) << key;
    for (const char* key : {"Scope", "Scope1", "Scope3", "Muzzle1", "bodycolor"})
        EXPECT_EQ(PreferenceStore::hasKey(key), false) << key;
    engine.frame(kFrame);
    EXPECT_EQ(shownVariant(rifles[2].scopes), 1);
    EXPECT_EQ(shownVariant(rifles[2].muzzles), 1);
    EXPECT_EQ(materialOf(3), 1);
    EXPECT_EQ(shownVariant(rifles[0].scopes), 0) << "rifle 1's model is untouched";
}

// Rifle 2 keeps its scope counter in Scope1 and its model in rifles[1].
TEST_F(Customisation, TheScopeViewOffersTheNextStepUntilTheTop) {
    PreferenceStore::setInt("Sniper", 2);
    flowObject& f = shop();
    struct Case {
        int counter, preview;
        bool offered;
    };
    // The preview is one step past the counter, held at the last variant: 0 shows 1, 2 shows 3,
    // and 3 still shows 3. At 3 the button remains, because the counter can rise once more to 4.
    for (const Case c : {Case{0, 1, true}, Case{2, 3, true}, Case{3, 3, true}}) {
        PreferenceStore::setInt("Scope1", c.counter);
        f.setboolscope(true);
        engine.frame(kFrame);
        EXPECT_EQ(shownVariant(rifles[1].scopes), c.preview) << c.counter;
        EXPECT_EQ(buttons[0]->activeSelf(), c.offered) << c.counter;
        EXPECT_FALSE(buttons[1]->activeSelf());
        EXPECT_FALSE(buttons[2]->activeSelf());
    }
    // At 3, buying reaches the top: the button goes and the fit stays on the last variant.
    PreferenceStore::setInt("Coins", 400);
    f.buyscope();
    EXPECT_EQ(PreferenceStore::getInt("Scope1"), 4);
    engine.frame(kFrame);
    EXPECT_FALSE(buttons[0]->activeSelf());
    EXPECT_EQ(shownVariant(rifles[1].scopes), 3);
    // Past the top nothing is sold: the coins stay.
    f.buyscope();
    // The first purchase took 200 of the 400. The 200 left would pay for another scope, so the
    // refusal comes from the counter, not from a lack of coins.
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 200);
    EXPECT_EQ(PreferenceStore::getInt("Scope1"), 4);
    // The muzzle view takes over at once; the scope keeps its last preview until the default view.
    PreferenceStore::setInt("Scope1", 1);
    f.setboolsilencer(true);
    engine.frame(kFrame);
    EXPECT_FALSE(f.scope);
    EXPECT_TRUE(buttons[1]->activeSelf());
    // Muzzle1 was never set, so it counts as 0 and the view previews variant 1.
    EXPECT_EQ(shownVariant(rifles[1].muzzles), 1);
    EXPECT_EQ(shownVariant(rifles[1].scopes), 3);
    f.setdefault();
    engine.frame(kFrame);
    // The default view shows the counters themselves, scope 1 and muzzle 0, without the extra
    // preview step.
    EXPECT_EQ(shownVariant(rifles[1].scopes), 1);
    EXPECT_EQ(shownVariant(rifles[1].muzzles), 0);
}

// Unlike the scope view, this one adds no step: counter 2 shows material 2. Counter 4 is the top
// and shows the last material, 3.
TEST_F(Customisation, TheBodyViewShowsTheCurrentFinishAndInfraredHidesTheButtons) {
    PreferenceStore::setInt("Sniper", 4);
    PreferenceStore::setInt("bodycolor3", 4);
    flowObject& f = shop();
    f.setboolbody(true);
    engine.frame(kFrame);
    EXPECT_EQ(materialOf(4), 3);
    EXPECT_FALSE(buttons[2]->activeSelf()) << "at the top";
    PreferenceStore::setInt("bodycolor3", 2);
    engine.frame(kFrame);
    EXPECT_EQ(materialOf(4), 2);
    EXPECT_TRUE(buttons[2]->activeSelf());
    // No frame follows, so the call itself must hide the button that the last frame showed.
    f.setboolinfared();
    for (Object* b : buttons)
        EXPECT_FALSE(b->activeSelf());
}

// A counter of 4 means the last variant, so muzzle 4 shows 3. Values such as 7, -1, 9 and -3 are
// ignored, which leaves variant 0 or material 0 in place.
TEST_F(Customisation, TheGameplayFitUsesTheCountersAndKeepsTheSceneFitOutsideTheirRange) {
    struct Case {
        int scope, muzzle, body;
        int shownScope, shownMuzzle, material;
    };
    // The scene's own fit before the fitter runs: variant 0 and material 0.
    for (const Case c : {Case{2, 4, 3, 2, 3, 3}, Case{7, -1, 9, 0, 0, 0}, Case{0, 1, -3, 0, 1, 0}}) {
        // Rebuilds the models for each case, so a fit from the previous one can't pass for the
        // scene's own. The test framework also runs SetUp and TearDown around the test, so opening
        // and closing the store must both tolerate a repeat.
        SetUp();
        PreferenceStore::setInt("Sniper", 2);
        // Out-of-range rows as a damaged or older store may hold them, past the store's own ranges.
        PreferenceStore::update([c](PreferenceStore::Edit& e) {
            e.setInt("Scope1", c.scope);
            e.setInt("Muzzle1", c.muzzle);
            e.setInt("bodycolor1", c.body);
            return 0;
        });
        fit();
        engine.frame(kFrame);
        EXPECT_EQ(shownVariant(rifles[1].scopes), c.shownScope) << c.scope;
        EXPECT_EQ(shownVariant(rifles[1].muzzles), c.shownMuzzle) << c.muzzle;
        EXPECT_EQ(materialOf(2), c.material) << c.body;
        TearDown();
    }
}

// The 500 coins would cover a scope at 200, so an unchanged balance shows that the rifle number
// stopped the sale. Shop and fitter share the one frame, so neither may touch a model.
TEST_F(Customisation, AChosenRifleOutsideOneToFourLeavesEveryModelAsBuilt) {
    PreferenceStore::setInt("Sniper", 5);
    PreferenceStore::setInt("Coins", 500);
    flowObject& f = shop();
    fit();
    f.buyscope();
    engine.frame(kFrame);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 500);
    for (const auto& r : rifles)
        EXPECT_EQ(shownVariant(r.scopes), 0);
}

} // namespace
