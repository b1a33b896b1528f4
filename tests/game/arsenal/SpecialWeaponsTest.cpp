/*
 * Drives five special weapons through scripted buttons and stepped time, then checks their
 * ammunition, damage, clips, sounds and particles. The special() template builds a player holding
 * one weapon, fills in whichever fields that weapon type has and waits until it is ready. A test
 * then presses or holds a button, steps the scene and reads the weapon, the inventory in p_, the
 * shared Spawned list or a DamageProbe placed in front of the camera. Tests that arm several
 * weapons in turn destroy the previous player and let the scene step before building the next.
 */
#include "ShooterFixture.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/Disccutter.h"
#include "game/arsenal/FlameThrower.h"
#include "game/arsenal/GrenadierShooter.h"
#include "game/arsenal/ParticleDamage.h"
#include "game/arsenal/RocketLauncher.h"
#include "game/arsenal/knifeWeapon.h"

namespace {

using eng::ScriptedInput;
using eng::Vec3;

// The five special weapons on the fixture's player, each with the short clips of the shooter fixture.
class SpecialWeaponsTest : public ShooterFixture {
  protected:
    // Clip lengths in seconds. The strike clip has to outlast the knife's 0.2 s hit moment, which
    // it does with 0.5 s.
    static constexpr float kStrike = 0.5f, kFireEnd = 0.3f;

    // Registers the TestRocket and TestSlug templates that the launchers are told to spawn. Each
    // instance enters itself in Spawned::all, which is how a test counts shots. The lambda copies
    // the pointer n, which stays valid after the loop because it points to a string literal.
    // Gravity is off so that a projectile's motion comes from its launch alone.
    SpecialWeaponsTest() {
        for (const char* n : {"Rocket", "Slug"})
            eng::Templates::add(std::string("Test") + n, [n](eng::Object& o) {
                Spawned::all.push_back({std::string("Test") + n, &o});
                o.addComponent<eng::SphereCollider>().setRadius(0.05f);
                o.addComponent<eng::Rigidbody>().setUseGravity(false);
            });
    }

    // Builds the player with a G as weapon 1 and returns that component once it can fire. The
    // setup callback runs after the defaults below, so it can override them. The reference belongs
    // to the weapon object and dies with p_.root; since p_ is overwritten on each call, a test
    // that calls this twice destroys the old root first.
    template <class G> G& special(const std::function<void(G&, eng::Object&, Player&)>& setup = {}) {
        G* out = nullptr;
        p_ = player(1, {{0}}, [&](eng::Object& w, Player& p) {
            w.scene().createObject("Model", &w);
            auto& a = w.addComponent<eng::Animation>();
            // Without this the Animation could start a clip by itself, and the tests read which
            // clip is playing to judge the weapon.
            a.setPlayAutomatically(false);
            clips(a);
            a.addClip("fireend", clip("fireend", kFireEnd));
            a.addClip("strike1", clip("strike1", kStrike));
            a.addClip("strike2", clip("strike2", kStrike));
            G& g = w.addComponent<G>();
            g.player = p.root;
            g.readyAnim = "ready";
            g.hideAnim = "hide";
            g.throwAnim = "throw";
            g.ambientAnim = "fidget";
            // Far beyond the few seconds a test lasts, so the ambient clip does not come due among
            // the clips under test.
            g.nextambient = 1000.f;
            g.myAudioSource = &w.addComponent<eng::AudioSource>();
            g.myAudioSource->setPlayOnAwake(false);
            g.fireAudioSource = &w.addComponent<eng::AudioSource>();
            g.fireAudioSource->setPlayOnAwake(false);
            g.fireSound = silence("fire", 0.5f);
            g.grenade = "TestGrenade";
            eng::Object& ray = w.scene().createObject("RayFirer", &w);
            ray.addComponent<raycastfire>().mask = eng::Physics::allLayersExcept({29});
            g.rayfirer = &ray;
            // The weapon types do not share all of these fields. Where G lacks one, the requires
            // expression is false and the assignment is discarded, so the one template compiles
            // for each weapon. A field renamed in a weapon would be skipped here without a compile
            // error.
            if constexpr (requires { g.reloadAnim; }) g.reloadAnim = "reload";
            if constexpr (requires { g.meleeAnim; }) g.meleeAnim = "melee";
            if constexpr (requires { g.emptySound; }) g.emptySound = silence("empty");
            if constexpr (requires { g.fireAnim; }) g.fireAnim = "fire", g.fireAnimSpeed = kSpeed;
            if constexpr (requires { g.fireLoopAnim; }) g.fireLoopAnim = "fireloop";
            if constexpr (requires { g.recoilCamera; }) g.recoilCamera = p.camera;
            if constexpr (requires { g.projectilepos; }) {
                eng::Object& at = w.scene().createObject("ProjectilePos", &w);
                at.transform().setLocalPosition({0, 0, 0.5f});
                g.projectilepos = &at;
            }
            if (setup) setup(g, w, p);
            out = &g;
        });
        // Selection and the ready clip end at 0.5 + 0.2 = 0.7 s, which leaves 0.1 s of margin
        // before a test presses anything.
        seconds(0.8f); // selected at 0.5 s, ready clip 0.2 s
        return *out;
    }

    /// A box the weapon's rays meet `d` metres ahead of the camera, counting the "Damage" it takes.
    DamageProbe& probeAhead(float d) {
        eng::Object& o = scene.createObject("Probe");
        o.addComponent<eng::BoxCollider>().setSize({2, 2, 0.2f});
        // The box is 0.2 m thick, so its centre sits 0.1 m past d to put the near face at d
        // itself: for d = 1.5 the centre is at 1.6. At 1.8 m up and 2 m tall it spans heights from
        // 0.8 to 2.8 m.
        o.transform().setPosition({0, 1.8f, d + 0.1f});
        return o.addComponent<DamageProbe>();
    }
};

TEST_F(SpecialWeaponsTest, TheRocketLauncherLaunchesItsRocketAndShowsTheNextOneAQuarterIntoTheReload) {
    eng::Object* loaded = nullptr;
    // The lambda's own g hides the outer one, which is not bound until special() returns.
    // Capturing loaded by reference is fine because the callback has finished by then.
    RocketLauncher& g = special<RocketLauncher>([&](RocketLauncher& g, eng::Object& w, Player&) {
        g.projectile = "TestRocket";
        g.currentammo = 1;
        g.ammo = 3;
        loaded = &w.scene().createObject("LoadedRocket", &w);
        g.Rocket = loaded;
    });
    EXPECT_TRUE(loaded->activeSelf());
    ScriptedInput::pressButton("Fire1");
    // One step has to be enough to spawn the rocket, hide the loaded one and take the round.
    step();
    ASSERT_EQ(Spawned::count("TestRocket"), 1);
    const eng::Object& flying = *Spawned::all.back().second;
    EXPECT_NEAR(flying.transform().position().z, g.projectilepos->transform().position().z, 0.06f)
        << "from the launch point (the gun has come forward again after its kick)";
    EXPECT_FALSE(loaded->activeSelf()) << "the tube is empty";
    EXPECT_EQ(g.currentammo, 0);
    // The empty tube reloads by itself once the shot clip ends; the rocket is back at 28 % of the clip.
    while (!g.isreloading && now() < 5.f)
        step();
    // The first frame on which the reload is seen. Both waiting loops have a time limit, so a
    // launcher that does not reload fails the checks below instead of hanging the test.
    const float start = now();
    while (!loaded->activeSelf() && now() < start + 2.f)
        step();
    // Both ends of the interval are only seen on whole frames, hence the tolerance of two steps.
    EXPECT_NEAR(now() - start, 0.28f * kReload, 2 * kDt);
    EXPECT_EQ(g.currentammo, 1);
    EXPECT_EQ(g.ammo, 2);
    EXPECT_EQ(p_.inv->WeaponsAmmo[0], 2) << "the inventory hears the new stock";
}

// The launchers' hit-scan component only strikes in melee: bring-out and aiming hand it no damage or spread.
TEST_F(SpecialWeaponsTest, TheLaunchersLeaveTheirHitScanSettingsAlone) {
    // The weapon type appears in no parameter, so it cannot be deduced and the calls below spell
    // it out through operator().
    const auto check = [&]<class G>(const char* name) {
        raycastfire* f = nullptr;
        special<G>([&](G& g, eng::Object&, Player&) {
            // The type of g depends on G, so the template keyword is needed for the compiler to
            // read the angle brackets as a template argument.
            f = g.rayfirer->template getComponent<raycastfire>();
            // These values are set before the weapon is brought out, so both the bring-out and the
            // later aiming get the chance to overwrite them.
            f->damage = 7.f;
            f->range = 9.f;
            f->inaccuracy = 0.3f;
            f->projectilecount = 3;
        });
        ScriptedInput::holdButton("Aim");
        seconds(0.3f);
        ScriptedInput::releaseButton("Aim");
        seconds(0.3f);
        EXPECT_FLOAT_EQ(f->damage, 7.f) << name;
        EXPECT_FLOAT_EQ(f->range, 9.f) << name;
        EXPECT_FLOAT_EQ(f->inaccuracy, 0.3f) << name;
        EXPECT_EQ(f->projectilecount, 3) << name;
        // The old player goes, with two steps for its removal to take effect, before the next
        // special() builds another in the same scene.
        scene.destroy(*p_.root);
        step(2);
    };
    check.operator()<RocketLauncher>("rocket launcher");
    check.operator()<GrenadierShooter>("grenade launcher");
}

TEST_F(SpecialWeaponsTest, TheGrenadeLauncherLobsSixSlugsStraightAheadThenReloadsChamberByChamber) {
    GrenadierShooter& g = special<GrenadierShooter>([](GrenadierShooter& g, eng::Object&, Player&) {
        g.projectile = "TestSlug";
        g.toreloadAnim = "toreload";
        g.reloadlastAnim = "reloadlast";
        g.reloadB1Anim = "reloadB1", g.reloadB2Anim = "reloadB2", g.reloadB3Anim = "reloadB3";
        g.reloadB4Anim = "reloadB4", g.reloadB5Anim = "reloadB5", g.reloadB6Anim = "reloadB6";
        g.currentammo = 6;
        g.ammo = 10;
    });
    // The button stays down, so the launcher keeps firing until its six rounds are gone; the time
    // limit ends the loop if it does not.
    ScriptedInput::holdButton("Fire1");
    while (g.currentammo > 0 && now() < 5.f)
        step();
    ScriptedInput::releaseButton("Fire1");
    step();
    ASSERT_EQ(Spawned::count("TestSlug"), 6);
    for (auto& [name, slug] : Spawned::all)
        if (name == "TestSlug" && slug)
            EXPECT_GT(slug->getComponent<eng::Rigidbody>()->velocity().z, 5.f) << "pushed along its nose";
    auto& anim = *g.getComponent<eng::Animation>();
    // Counts changes of chamber clip, not frames: a clip that plays for many steps still equals
    // last and adds nothing after its first.
    int chambers = 0;
    std::string last;
    // The reload may not have begun when the loop starts, so the first 10 steps run regardless of
    // isreloading. After that the loop ends with the reload, or at 300 steps.
    for (int i = 0; i < 300 && (g.isreloading || i < 10); ++i) {
        step();
        for (int k = 1; k <= 6; ++k) {
            const std::string n = "reloadB" + std::to_string(k);
            if (anim.isPlaying(n) && n != last) last = n, ++chambers;
        }
    }
    EXPECT_EQ(chambers, 6) << "one clip per chamber";
    EXPECT_EQ(last, "reloadB1");
    EXPECT_EQ(g.currentammo, 6);
    // Six of the ten rounds in stock went into the chambers.
    EXPECT_EQ(g.ammo, 4);
}

TEST_F(SpecialWeaponsTest, TheFlamethrowerBurnsItsTankDryInEightSecondsThenRefillsFromTheStock) {
    eng::Object* flame = nullptr;
    FlameThrower& g = special<FlameThrower>([&](FlameThrower& g, eng::Object& w, Player&) {
        flame = &w.scene().createObject("Flame", &w);
        auto& ps = flame->addComponent<eng::ParticleSystem>();
        // With no automatic start and a rate of zero, any emission seen later was switched on by
        // the weapon.
        ps.playOnAwake = false;
        ps.rateOverTime = 0.f;
        g.fireparticles = flame;
        g.ammo = 30.f;
    });
    auto& ps = *flame->getComponent<eng::ParticleSystem>();
    ScriptedInput::holdButton("Fire1");
    seconds(1.f);
    EXPECT_FLOAT_EQ(ps.rateOverTime, 60.f);
    EXPECT_TRUE(g.burning());
    EXPECT_NEAR(g.currentammo, 35.f, 0.2f) << "5 units a second";
    EXPECT_EQ(p_.inv->currentammo, 35);
    // A drop to 35 after one second at 5 units a second means the tank began at 40, which lasts 8
    // s. Together with the first second this makes 8.1 s, just past empty.
    seconds(7.1f);
    EXPECT_FALSE(g.burning()) << "dry";
    EXPECT_FLOAT_EQ(ps.rateOverTime, 0.f);
    ScriptedInput::releaseButton("Fire1");
    seconds(1.5f);
    // The stock of 30 is less than the tank had at first, so the refill takes all of it and stops
    // short of full.
    EXPECT_FLOAT_EQ(g.currentammo, 30.f) << "refilled by itself, with the 30 the stock held";
    EXPECT_FLOAT_EQ(g.ammo, 0.f);
}

TEST_F(SpecialWeaponsTest, FlameParticlesHurtWhatTheyTouchAndStopAtAWall) {
    struct Case {
        bool wall;
        bool hurt;
    };
    float x = 0.f;
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // The first case's objects stay in the scene, so the second is set 20 m to the side, well
        // clear of boxes at most 4 m wide.
        x += 20.f; // a lane of its own
        eng::Object& target = scene.createObject("Dummy");
        target.addComponent<eng::BoxCollider>().setSize({2, 2, 0.5f});
        target.transform().setPosition({x, 0, 4});
        auto& probe = target.addComponent<DamageProbe>();
        if (c.wall) {
            eng::Object& w = scene.createObject("Wall");
            w.addComponent<eng::BoxCollider>().setSize({4, 4, 0.2f});
            w.transform().setPosition({x, 0, 2});
        }
        eng::Object& nozzle = scene.createObject("Nozzle");
        nozzle.transform().setPosition({x, 0, 0});
        auto& ps = nozzle.addComponent<eng::ParticleSystem>();
        ps.rateOverTime = 60.f;
        // At 10 m/s for 1 s a particle can travel 10 m, so the target at 4 m is within range and
        // only the wall at 2 m can account for a miss.
        ps.startSpeed = {10.f, 10.f};
        ps.startLifetime = {1.f, 1.f};
        ps.coneAngle = 1.f;
        ps.collisions = true;
        // A particle loses its whole lifetime on contact, so it ends at the first thing it meets
        // and cannot pass the wall or hit twice.
        ps.lifetimeLoss = 1.f;
        ps.simulationSpace = eng::ParticleSystem::Space::World;
        nozzle.addComponent<ParticleDamage>().damage = 10.f;
        step(50);
        ps.rateOverTime = 0.f;
        EXPECT_EQ(!probe.hits.empty(), c.hurt) << "wall " << c.wall;
        for (float h : probe.hits)
            EXPECT_FLOAT_EQ(h, 10.f) << "per particle";
        // The target's face is 3.75 m away, about 0.375 s of flight, so particles emitted late
        // have not arrived yet. The bound of 20 leaves room for them.
        if (c.hurt) EXPECT_GT(probe.hits.size(), 20u) << "most of a second's 60 particles land";
    }
}

TEST_F(SpecialWeaponsTest, TheDiscCutterBitesWithinTwoMetresAtFiftyASecond) {
    struct Case {
        float distance;
        bool bites;
    };
    // The two distances lie half a metre either side of the 2 m reach.
    for (const Case c : {Case{1.5f, true}, Case{2.5f, false}}) {
        eng::Object* sparkObj = nullptr;
        Disccutter& g = special<Disccutter>([&](Disccutter& g, eng::Object& w, Player&) {
            sparkObj = &w.scene().createObject("Sparks", &w);
            sparkObj->addComponent<eng::ParticleSystem>().playOnAwake = false;
            g.sparksparticle = sparkObj;
        });
        DamageProbe& probe = probeAhead(c.distance);
        ScriptedInput::holdButton("Fire1");
        seconds(1.f);
        // The trigger is held in both cases, so sparks depend on the blade meeting something and
        // not on the motor running.
        EXPECT_EQ(sparkObj->getComponent<eng::ParticleSystem>()->isEmitting(), c.bites) << c.distance;
        EXPECT_NEAR(probe.total(), c.bites ? 50.f : 0.f, 2.f) << c.distance;
        ScriptedInput::releaseButton("Fire1");
        step();
        EXPECT_FALSE(sparkObj->getComponent<eng::ParticleSystem>()->isEmitting());
        scene.destroy(*p_.root);
        // The probe has to go as well: left at 1.5 m, it would stand in front of the next one at
        // 2.5 m and be cut in its place.
        scene.destroy(probe.object());
        step(2);
    }
}

TEST_F(SpecialWeaponsTest, TheDiscCutterWindsDownWithOneEndClipAndPicksUpAgainWhileStillSpinning) {
    eng::Object* blade = nullptr;
    Disccutter& g = special<Disccutter>([&](Disccutter& g, eng::Object& w, Player&) {
        blade = &w.scene().createObject("Disc", &w);
        g.disc = blade;
        g.fireEndAnim = "fireend";
    });
    auto& anim = *g.getComponent<eng::Animation>();
    ScriptedInput::holdButton("Fire1");
    seconds(1.f);
    EXPECT_GT(g.spin(), 500.f);
    EXPECT_TRUE(anim.isPlaying("fireloop"));
    EXPECT_TRUE(g.fireAudioSource->isPlaying());
    ScriptedInput::releaseButton("Fire1");
    step();
    EXPECT_TRUE(anim.isPlaying("fireend"));
    EXPECT_FALSE(anim.isPlaying("fireloop"));
    int endStarts = 0;
    // The end clip was just seen playing, so the count starts from true and rises only if the clip
    // stops and then starts again.
    bool was = true;
    for (int i = 0; i < 10; ++i) {
        step();
        const bool playing = anim.isPlaying("fireend");
        endStarts += playing && !was;
        was = playing;
    }
    EXPECT_EQ(endStarts, 0) << "once per release";
    const float spinning = g.spin();
    EXPECT_LT(spinning, 500.f) << "winding down";
    ScriptedInput::holdButton("Fire1");
    step();
    EXPECT_TRUE(anim.isPlaying("fireloop"));
    // One step of spinning up from rest would be expected to fall short of half the former speed,
    // so this shows that the blade carried on from where it was.
    EXPECT_GT(g.spin(), 0.5f * spinning) << "the blade did not stop in between";
    ScriptedInput::releaseButton("Fire1");
    seconds(2.f);
    EXPECT_FALSE(g.fireAudioSource->isPlaying()) << "the motor falls silent once wound down";
}

TEST_F(SpecialWeaponsTest, TheKnifeBlanksTheAmmunitionAndStrikesWithinItsReach) {
    struct Case {
        float distance;
        bool hits;
    };
    for (const Case c : {Case{2.5f, true}, Case{3.5f, false}}) {
        knifeWeapon& g = special<knifeWeapon>([](knifeWeapon& g, eng::Object&, Player&) {
            // The knife may pick either clip, so the check below accepts both.
            g.fireAnims = {"strike1", "strike2"};
        });
        EXPECT_EQ(p_.inv->WeaponsAmmo[0], -1) << "a zero stock becomes -1";
        EXPECT_EQ(p_.ammo->text, "") << "and the counter goes blank";
        DamageProbe& probe = probeAhead(c.distance);
        ScriptedInput::pressButton("Fire1");
        step();
        auto& anim = *g.getComponent<eng::Animation>();
        EXPECT_TRUE(anim.isPlaying("strike1") || anim.isPlaying("strike2"));
        // One step plus 0.15 s is still short of the 0.2 s hit moment; the further 0.1 s carries
        // the strike past it.
        seconds(0.15f);
        EXPECT_TRUE(probe.hits.empty()) << "the blade lands 0.2 s in";
        seconds(0.1f);
        // The count must be exactly one, so a strike that hurt its target on several frames would
        // fail too.
        EXPECT_EQ(probe.hits.size(), c.hits ? 1u : 0u) << c.distance;
        if (c.hits) EXPECT_FLOAT_EQ(probe.hits[0], raycastfire::kMeleeDamage);
        scene.destroy(*p_.root);
        scene.destroy(probe.object());
        step(2);
    }
}

} // namespace
