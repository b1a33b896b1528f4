/*
 * Builds a player holding one gun of a chosen type, ready to fire. gun<G>() adds an Animation with
 * test clips, lets common() wire what the guns share, fills in the fields that differ by type
 * through if constexpr, and runs the test's own setup last, so that setup can override the
 * defaults. It then waits until the gun is selected before returning it. Cases and grenades use
 * test templates, which the tests count through Spawned.
 */
#pragma once
// Guns of the shooter family on the fixture's player, with short clips of known lengths.
#include "ArsenalFixture.h"

#include "game/arsenal/CoilgunShooter.h"
#include "game/arsenal/GenericShooter.h"
#include "game/arsenal/LMGshooter.h"
#include "game/arsenal/RevolverShooter.h"
#include "game/arsenal/ShotgunShooter.h"
#include "game/arsenal/SniperShooter.h"
#include "game/arsenal/akimboShooter.h"

class ShooterFixture : public ArsenalFixture {
  protected:
    // A clip of 0.22 s played at 1.1 times its speed lasts 0.2 s.
    static constexpr float kFire = 0.22f, kSpeed = 1.1f; // a shot every 0.2 s
    static constexpr float kCycle = 0.5f, kReload = 1.0f, kChamber = 0.25f, kToReload = 0.4f, kLast = 0.3f;

    static void clips(eng::Animation& a) {
        using W = eng::WrapMode;
        const std::pair<const char*, float> once[] = {{"ready", 0.2f},         {"fire", kFire},
                                                      {"fire1", kFire},        {"fire2", kFire},
                                                      {"reload", kReload},     {"reloadB", 0.6f},
                                                      {"fidget", 1.f},         {"melee", 0.3f},
                                                      {"throw", 0.4f},         {"cycle", kCycle},
                                                      {"toreload", kToReload}, {"reloadonce", 0.3f},
                                                      {"reloadlast", kLast},   {"reloadlastpump", kCycle},
                                                      {"reloadB1", kChamber},  {"reloadB2", kChamber},
                                                      {"reloadB3", kChamber},  {"reloadB4", kChamber},
                                                      {"reloadB5", kChamber},  {"reloadB6", kChamber}};
        for (auto [n, s] : once)
            a.addClip(n, clip(n, s));
        // The hide clip holds its end instead of finishing, while the chain and the firing loop
        // repeat until something stops them.
        a.addClip("hide", clip("hide", 0.1f, W::ClampForever));
        a.addClip("chain", clip("chain", 0.5f, W::Loop));
        a.addClip("fireloop", clip("fireloop", 0.3f, W::Loop));
    }

    template <class G> static void common(G& g, eng::Object& w, Player& p) {
        g.player = p.root;
        g.readyAnim = "ready";
        g.hideAnim = "hide";
        // Gun types without a reloadAnim field drop this assignment at compile time, so one
        // function serves the whole family.
        if constexpr (requires { g.reloadAnim; }) g.reloadAnim = "reload";
        g.meleeAnim = "melee";
        g.throwAnim = "throw";
        g.ambientAnim = "fidget";
        g.nextambient = 1000.f; // no fidgets unless a test wants one
        g.myAudioSource = &w.addComponent<eng::AudioSource>();
        g.myAudioSource->setPlayOnAwake(false);
        g.emptySound = silence("empty");
        g.grenade = "TestGrenade";
        // The ray firer is a child of the weapon, so it moves and turns with it. Its rays pass
        // through layer 29.
        eng::Object& ray = w.scene().createObject("RayFirer", &w);
        raycastfire& f = ray.addComponent<raycastfire>();
        f.mask = eng::Physics::allLayersExcept({29});
        g.rayfirer = &ray;
    }

    /// Weapon 0 of a one-gun player, built by `setup` on the gun of type G.
    template <class G> G& gun(const std::function<void(G&, eng::Object&, Player&)>& setup = {}) {
        G* out = nullptr;
        // The callback has to run before player() returns, because out is set inside it and
        // dereferenced at the end.
        p_ = player(1, {{0}}, [&](eng::Object& w, Player& p) {
            eng::Object& model = w.scene().createObject("Model", &w);
            (void)model;
            auto& a = w.addComponent<eng::Animation>();
            a.setPlayAutomatically(false);
            clips(a);
            G& g = w.addComponent<G>();
            common(g, w, p);
            // The coil gun gets a looping fire clip and none of the fire source, case or recoil
            // fields set in this branch. The twin pistols need a fire clip and an ejection point
            // for each pistol.
            if constexpr (!std::is_same_v<G, CoilgunShooter>) {
                auto& src = w.addComponent<eng::AudioSource>();
                src.setPlayOnAwake(false);
                if constexpr (std::is_same_v<G, akimboShooter>) {
                    g.fireAudioSource1 = &src;
                    g.fireAnim1 = "fire1";
                    g.fireAnim2 = "fire2";
                    g.shellPos1 = &w;
                    g.shellPos2 = &w;
                } else {
                    g.fireAudioSource = &src;
                    g.fireAnim = "fire";
                    g.shellPos = &w;
                }
                if constexpr (requires { g.fireAnimSpeed; }) g.fireAnimSpeed = kSpeed;
                g.shell = "TestCase";
                g.recoilCamera = p.camera;
                // Zero spread sends the rays straight along the aim unless the test's setup raises
                // it.
                g.inaccuracy = g.spreadNormal = g.spreadAim = 0.f;
            } else {
                g.fireLoopAnim = "fireloop";
            }
            if (setup) setup(g, w, p);
            out = &g;
        });
        // Selection and the ready clip take 0.7 s, which leaves 0.1 s of slack.
        seconds(0.8f); // selected at 0.5 s, ready clip 0.2 s
        return *out;
    }

    /// A wall 10 m ahead of the camera that counts the rays.
    DamageProbe& target() {
        eng::Object& w = wall(10.f, "Untagged", {20, 20, 1});
        return w.addComponent<DamageProbe>();
    }

    // Replaced by each gun() call. After scene.destroyAll() its contents are stale until the next
    // gun is built.
    Player p_;
};
