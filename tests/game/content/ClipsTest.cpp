/*
 * Checks the animation clips built in code for quadrupeds, the rifle, other weapons and panels. A
 * test assembles a small hierarchy of named joints, hands it to the matching rig function, which
 * captures the rest pose, and passes that rig to the clip builders. Most checks sample a clip's
 * tracks directly at chosen times; some also play the clip on the object to see the pose it
 * leaves. Tracks are found by path from the root, where an empty path means the root itself.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "game/content/PanelClips.h"
#include "game/content/QuadrupedClips.h"
#include "game/content/RifleClips.h"
#include "game/content/WeaponClips.h"

#include <functional>

using namespace eng;
using game::PanelClips;
using game::QuadrupedClips;
using game::RifleClips;
using game::WeaponClips;

namespace {

class Clips : public AnimFixture {
  protected:
    // A jointed deer: the root stands on the ground, the body is 1 m up.
    Object& deer() {
        Object& root = scene.createObject("Deer");
        child(root, "Body", Vec3(0, 1, 0));
        child(root, "Head", Vec3(0, 1.3f, 0.8f));
        child(root, "Tail", Vec3(0, 1.1f, -0.7f));
        const char* legs[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
        for (int i = 0; i < 4; ++i) {
            // An odd index is a right leg and the first two are front legs: i = 2 gives LegBL at
            // (-0.3, 0.9, -0.5).
            Object& leg = child(root, legs[i], Vec3(i % 2 ? 0.3f : -0.3f, 0.9f, i < 2 ? 0.5f : -0.5f));
            child(leg, "Knee", Vec3(0, -0.45f, 0));
        }
        return root;
    }
    Object& child(Object& parent, const char* name, const Vec3& at) {
        Object& o = scene.createObject(name, &parent);
        o.transform().setLocalPosition(at);
        return o;
    }
    // Like pos() below, this uses the track without a null check, so the path must be one that the
    // clip has keyed.
    static Quat rot(const AnimationClip& c, const char* path, float t) {
        return c.track(path)->rotation.sample(t);
    }
    static Vec3 pos(const AnimationClip& c, const char* path, float t) {
        return c.track(path)->position.sample(t);
    }
    static std::vector<std::string> quadrupedPaths() {
        return {"",      "Body",  "Head",       "Tail",       "LegFL",      "LegFR",
                "LegBL", "LegBR", "LegFL/Knee", "LegFR/Knee", "LegBL/Knee", "LegBR/Knee"};
    }
};

TEST_F(Clips, QuadrupedCyclesKeyEveryJointAndLoopSeamlessly) {
    auto rig = QuadrupedClips::rig(deer());
    EXPECT_FLOAT_EQ(rig.height, 1.f);
    using Builder = std::function<std::shared_ptr<AnimationClip>(const QuadrupedClips::Rig&)>;
    // The lambdas call each builder with the rig alone, which lets walk() use its default length;
    // a plain function pointer would not carry that default.
    std::vector<std::pair<const char*, Builder>> cycles = {
        {"walk", [](auto& r) { return QuadrupedClips::walk(r); }},
        {"run", [](auto& r) { return QuadrupedClips::run(r); }},
        {"idle", [](auto& r) { return QuadrupedClips::idle(r); }}};
    for (auto& [label, build] : cycles) {
        auto clip = build(rig);
        EXPECT_EQ(clip->wrapMode(), WrapMode::Loop) << label;
        EXPECT_GT(clip->length(), 0.f) << label;
        for (const auto& path : quadrupedPaths()) {
            const ClipTrack* t = clip->track(path);
            ASSERT_NE(t, nullptr) << label << " " << path;
            float L = clip->length();
            // The pose at the end has to match the pose at the start, or the animal would jump
            // each time the loop wraps.
            EXPECT_LT(math::angle(t->rotation.sample(0.f), t->rotation.sample(L)), 0.01f)
                << label << " " << path;
            EXPECT_LT(glm::length(t->position.sample(0.f) - t->position.sample(L)), 1e-5f)
                << label << " " << path;
        }
    }
}

TEST_F(Clips, WalkSwingsDiagonalPairsTogetherAndOppositePairsApart) {
    Object& model = deer();
    auto walk = QuadrupedClips::walk(QuadrupedClips::rig(model), 1.f);
    // A quarter of the 1 s cycle is where the swing peaks: one leg of an opposite pair is 22
    // degrees forward and the other 22 back, 44 apart.
    float quarter = 0.25f;
    EXPECT_LT(math::angle(rot(*walk, "LegFL", quarter), rot(*walk, "LegBR", quarter)), 0.01f);
    EXPECT_NEAR(math::angle(rot(*walk, "LegFL", quarter), rot(*walk, "LegFR", quarter)), 44.f, 0.5f);
    Animation& a = model.addComponent<Animation>();
    a.addClip(walk);
    a.play("walk");
    engine.runFrames(15, kDt);
    Transform* leg = model.transform().find("LegFL");
    EXPECT_NEAR(math::angle(leg->localRotation(), math::identity()), 22.f, 0.5f);
}

TEST_F(Clips, DeathRollsOntoTheSideAroundTheBodyAndHolds) {
    Object& model = deer();
    // Standing away from the origin exposes a clip that writes the root's position as if it had
    // started at zero. The rig is taken after the move, so that it captures this place.
    model.transform().setLocalPosition(Vec3(5, 0, 2));
    auto death = QuadrupedClips::death(QuadrupedClips::rig(model));
    for (const auto& path : quadrupedPaths())
        EXPECT_NE(death->track(path), nullptr) << path;
    Animation& a = model.addComponent<Animation>();
    a.addClip(death);
    a.play("death");
    engine.runFrames(180, kDt);
    EXPECT_TRUE(a.isPlaying("death"));
    EXPECT_NEAR(math::angle(model.transform().localRotation(), math::euler(0, 0, 90)), 0.f, 0.5f);
    // Rolling 90 degrees about the feet alone would swing the body from 1 m above the root to 1 m
    // beside it, at x = 4. The clip must therefore also shift the root, to about x = 6, for the
    // body to come down where it stood.
    Vec3 body = model.transform().find("Body")->position();
    EXPECT_NEAR(body.y, 0.35f, 0.02f); // lying height
    EXPECT_NEAR(body.x, 5.f, 0.02f);   // where it stood
    EXPECT_NEAR(body.z, 2.f, 0.02f);
}

TEST_F(Clips, MissingJointsAreReportedAndSkipped) {
    Object& stump = scene.createObject("Stump");
    child(stump, "Body", Vec3(0, 0.5f, 0));
    // The stump has only a body. A required joint that is absent is logged and gets no track,
    // while the rest of the clip is still built.
    auto rig = QuadrupedClips::rig(stump);
    EXPECT_TRUE(Log::contains("'Stump' has no joint 'LegFL'"));
    EXPECT_FALSE(Log::contains("no joint 'Tail'")); // optional
    auto walk = QuadrupedClips::walk(rig);
    EXPECT_NE(walk->track("Body"), nullptr);
    EXPECT_EQ(walk->track("LegFL"), nullptr);
}

TEST_F(Clips, RifleBoltSlidesBackInTimeForTheShellAndHoldsPastTheEnd) {
    Object& rifle = scene.createObject("Rifle");
    child(rifle, "Bolt", Vec3(0.02f, 0.03f, 0.1f));
    child(rifle, "Magazine", Vec3(0, -0.05f, 0.15f));
    auto rig = RifleClips::rig(rifle);
    auto bolt = RifleClips::bolt(rig, 1.f);
    EXPECT_EQ(bolt->wrapMode(), WrapMode::ClampForever);
    // The bolt rests at z = 0.1 and slides towards negative z. It must be more than half way back
    // by 0.35 s, when the shell comes out, and home again at 1 s.
    EXPECT_NEAR(pos(*bolt, "Bolt", 0.4f).z, 0.1f - rig.boltTravel, 1e-4f); // fully back
    EXPECT_LT(pos(*bolt, "Bolt", 0.35f).z, 0.1f - 0.5f * rig.boltTravel);  // the default shell moment
    EXPECT_NEAR(pos(*bolt, "Bolt", 1.f).z, 0.1f, 1e-5f);
    auto reload = RifleClips::reload(rig, 2.f);
    // From its rest at y = -0.05 the magazine has dropped by more than 0.1 at 0.9 s. It is back at
    // 1.6 s of the 2 s clip.
    EXPECT_LT(pos(*reload, "Magazine", 0.9f).y, -0.15f);          // out
    EXPECT_NEAR(pos(*reload, "Magazine", 1.6f).y, -0.05f, 1e-5f); // seated by 80 %
    auto shoot = RifleClips::shoot(rig);
    EXPECT_NEAR(pos(*shoot, "", 0.04f).z, -rig.recoil, 1e-4f);
    auto idle = RifleClips::idle(rig);
    // Each clip keys all three parts, even those it leaves still, so a part displaced by one clip
    // is set again by the next.
    for (auto* c : {bolt.get(), reload.get(), shoot.get(), idle.get()})
        for (const char* path : {"", "Bolt", "Magazine"})
            EXPECT_NE(c->track(path), nullptr) << c->name() << path;

    Animation& a = rifle.addComponent<Animation>();
    a.addClip(bolt);
    a.play("bolt");
    engine.runFrames(75, kDt);
    // ClampForever lets the time run on past the end while the last pose holds, so the clip still
    // counts as playing.
    EXPECT_GT(a.state("bolt")->normalizedTime(), 1.2f);
    EXPECT_TRUE(a.isPlaying("bolt"));
}

TEST_F(Clips, WeaponMotionsStartAndEndWhereTheyShould) {
    Object& gun = scene.createObject("Weapon");
    // A rest pose that is neither at zero nor unrotated shows that the motions are added to the
    // rest pose and do not replace it.
    gun.transform().setLocalPosition(Vec3(0.2f, -0.2f, 0.4f));
    gun.transform().setLocalRotation(math::euler(0, 5, 0));
    child(gun, "Magazine", Vec3(0, -0.1f, 0.1f));
    auto rig = WeaponClips::rig(gun);
    const Vec3 rest(0.2f, -0.2f, 0.4f);
    const Vec3 lowered = rest - Vec3(0, rig.lowered, 0);
    struct Case {
        std::shared_ptr<AnimationClip> clip;
        Vec3 start, end;
    };
    std::vector<Case> cases = {
        {WeaponClips::ready(rig), lowered, rest}, {WeaponClips::hide(rig), rest, lowered},
        {WeaponClips::fire(rig), rest, rest},     {WeaponClips::reload(rig), rest, rest},
        {WeaponClips::fidget(rig), rest, rest},   {WeaponClips::cycle(rig), rest, rest},
        {WeaponClips::melee(rig), rest, rest},    {WeaponClips::throwing(rig), rest, rest}};
    for (auto& c : cases) {
        const AnimationClip& clip = *c.clip;
        EXPECT_EQ(clip.wrapMode(), WrapMode::Once) << clip.name();
        EXPECT_LT(glm::length(pos(clip, "", 0.f) - c.start), 1e-5f) << clip.name();
        EXPECT_LT(glm::length(pos(clip, "", clip.length()) - c.end), 1e-5f) << clip.name();
        EXPECT_NE(clip.track("Magazine"), nullptr) << clip.name();
        // Exact comparison works because both sides are copies of the same vector. It leaves out
        // hide, which ends lowered and so need not end at the rest rotation.
        if (c.end == rest)
            EXPECT_LT(math::angle(rot(clip, "", clip.length()), math::euler(0, 5, 0)), 0.01f) << clip.name();
    }
    auto fire = WeaponClips::fire(rig, 0.2f);
    EXPECT_LT(pos(*fire, "", 0.03f).z, rest.z - 0.5f * rig.kick); // kicked back
}

TEST_F(Clips, PanelSlidesEaseOutToTheTarget) {
    auto slide = PanelClips::slide("panelDown", Vec3(0, 600, 0), Vec3(0, 0, 0), 0.4f);
    EXPECT_EQ(slide->name(), "panelDown");
    EXPECT_FLOAT_EQ(slide->length(), 0.4f);
    // One above the starting height, so that the first sample, 600, also passes the strict
    // comparison.
    float previous = 601.f;
    for (int i = 0; i <= 20; ++i) {
        float y = pos(*slide, "", 0.02f * float(i)).y;
        EXPECT_LT(y, previous);
        previous = y;
    }
    // A slide at constant speed would be at exactly 300 here, so being lower shows that it starts
    // fast and slows towards the end.
    EXPECT_LT(pos(*slide, "", 0.2f).y, 300.f); // more than half way at half time
    Animation& a = animated("Instructions");
    a.addClip(slide);
    a.play("panelDown");
    engine.runFrames(30, kDt);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.object().transform().localPosition(), Vec3(0));
}

TEST_F(Clips, BadLengthsFallBackWithALogLine) {
    auto rig = QuadrupedClips::rig(deer());
    auto walk = QuadrupedClips::walk(rig, -1.f);
    EXPECT_FLOAT_EQ(walk->length(), 1.f);
    // NAN compares false with everything, so a plain check for a length of zero or less would let
    // it through. Each bad length gives its builder's own default and one log line, two in all.
    auto slide = PanelClips::slide("s", Vec3(0), Vec3(1), NAN);
    EXPECT_FLOAT_EQ(slide->length(), 0.4f);
    EXPECT_EQ(Log::count("Clip authoring"), 2);
}

} // namespace
