/*
 * Checks how footsteps are timed and which sound they make. Footsteps adds up the distance walked
 * and reports when a step is due; HeadController looks at the ground below it, picks a clip array
 * by the ground's tag and plays one clip through its audio source. Most tests drive one of the two
 * alone, and the last walks a whole rig so that the distance leads to a sound. The scene is
 * stepped after a head is built and before its first sound.
 */
#include "RifleFixture.h"

#include "game/rifle/HeadController.h"

#include <algorithm>
#include <set>

using eng::Vec3;

namespace {

class FootstepsTest : public RifleFixture {
  protected:
    /// A head 1 m above a ground box with the given tag, with numbered clips in every array.
    HeadController& buildHead(const char* groundTag, int clipsEach = 3, float x = 0.f) {
        if (groundTag) {
            // The box is 1 m tall, so its top face lies at height 0, one metre below the head.
            eng::Object& ground = buildBox({x, -0.5f, 0}, "Ground");
            ground.setTag(groundTag);
        }
        eng::Object& o = scene.createObject("Head");
        o.transform().setPosition({x, 1.f, 0});
        source = &o.addComponent<eng::AudioSource>();
        // Keeps the source quiet until playfootsound runs, so a null clip afterwards means that
        // nothing was played.
        source->setPlayOnAwake(false);
        HeadController& h = o.addComponent<HeadController>();
        h.footaudiosource = source;
        for (auto* arr : {&h.footnormal, &h.footwood, &h.footmetal, &h.footdirt}) {
            const std::string kind = arr == &h.footnormal  ? "normal"
                                     : arr == &h.footwood  ? "wood"
                                     : arr == &h.footmetal ? "metal"
                                                           : "dirt";
            // Names such as wood0 and wood1 let a test tell from the playing clip which array it
            // came from.
            for (int i = 0; i < clipsEach; ++i)
                arr->push_back(silence(kind + std::to_string(i), 0.2f));
        }
        return h;
    }
    // Belongs to the head built last. A test that builds several heads in a loop checks the newest
    // one through it.
    eng::AudioSource* source = nullptr;
};

TEST_F(FootstepsTest, TheClipJustPlayedCannotComeNext) {
    HeadController& h = buildHead("Untagged");
    step();
    std::set<std::string> heard;
    // The front of the array counts as the clip just played, even before any sound, so the first
    // call can't choose it either.
    std::string last = h.footnormal[0]->name;
    for (int i = 0; i < 60; ++i) {
        h.playfootsound();
        ASSERT_NE(source->clip(), nullptr);
        const std::string played = source->clip()->name;
        EXPECT_NE(played, last) << i;
        EXPECT_EQ(h.footnormal[0]->name, played); // moved to the front
        EXPECT_GE(source->pitch(), 0.8f);
        EXPECT_LE(source->pitch(), 1.2f);
        EXPECT_TRUE(source->isPlaying());
        heard.insert(played);
        last = played;
    }
    // With the front clip barred, two candidates remain per play; sixty plays give the third clip
    // ample chance to be heard.
    EXPECT_EQ(heard.size(), 3u);
    // The array keeps every clip once.
    std::set<std::string> names;
    for (auto& c : h.footnormal)
        names.insert(c->name);
    EXPECT_EQ(names.size(), 3u);
}

struct GroundCase {
    const char* tag;  // null: nothing under the head
    const char* kind; // the clip array heard, null for silence
};

// No ground at all sounds like untagged ground; silence needs the tag in the last case. A new
// source per case means that a clip can't be left over from the one before.
TEST_F(FootstepsTest, TheGroundsTagChoosesTheClips) {
    const GroundCase cases[] = {{"Untagged", "normal"}, {"dirt", "dirt"},    {"wood", "wood"},
                                {"metal", "metal"},     {nullptr, "normal"}, {"Enivorment", nullptr}};
    float x = 0.f;
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.tag ? c.tag : "(no ground)");
        // x is raised before it is passed, so the patches run from 10 to 60, and the case without
        // ground, at 50, stands clear of the box at 40.
        HeadController& h = buildHead(c.tag, 3, x += 10.f); // each on its own patch of ground
        step();
        h.playfootsound();
        if (c.kind) {
            ASSERT_NE(source->clip(), nullptr);
            // Searching backwards from position 0 can match just at the start, so this is a prefix
            // test: wood2 passes for wood.
            EXPECT_EQ(source->clip()->name.rfind(c.kind, 0), 0u) << source->clip()->name;
        } else {
            EXPECT_EQ(source->clip(), nullptr);
        }
    }
}

// The metal tag would make a hit audible as a metal clip. At 1.7 m the box is out of reach, so the
// sound is the one for no ground.
TEST_F(FootstepsTest, GroundBeyondOneAndAHalfMetresIsNoHit) {
    HeadController& h = buildHead(nullptr);
    eng::Object& deep = buildBox({0, -1.2f, 0}, "Deep"); // top face 1.7 m below the head
    deep.setTag("metal");
    step();
    h.playfootsound();
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name.rfind("normal", 0), 0u);
}

// The front clip is barred from being chosen, so an array of one leaves no candidate.
TEST_F(FootstepsTest, FewerThanTwoClipsPlayNothing) {
    for (int clips : {0, 1}) {
        HeadController& h = buildHead("wood", clips, 10.f * float(clips));
        step();
        h.playfootsound();
        EXPECT_EQ(source->clip(), nullptr) << clips;
    }
}

TEST_F(FootstepsTest, PlayfootsoundCanBeCalledByName) {
    HeadController& h = buildHead("Untagged");
    step();
    EXPECT_TRUE(h.object().sendMessage(HeadController::Calls::playfootsound));
    EXPECT_NE(source->clip(), nullptr);
}

// Five steps in 10 m fit one every 2 m, and a distance of 2.5 m gives four. Quarter metres add up
// exactly in floating point, so the last step falls on the fortieth call without rounding trouble.
TEST_F(FootstepsTest, AStepFallsDueEveryStepDistanceWalked) {
    eng::Object& o = scene.createObject("Walker");
    Footsteps& f = o.addComponent<Footsteps>();
    int steps = 0;
    for (int i = 0; i < 40; ++i)
        steps += f.addDistance(0.25f) ? 1 : 0; // 10 m
    EXPECT_EQ(steps, 5);
    f.stepDistance = 2.5f;
    // Drops any distance carried over, so the second count starts from nothing.
    f.walked = 0.f;
    steps = 0;
    for (int i = 0; i < 40; ++i)
        steps += f.addDistance(0.25f) ? 1 : 0;
    EXPECT_EQ(steps, 4);
    // A negative or NaN distance must not report a step.
    EXPECT_FALSE(f.addDistance(-1.f));
    EXPECT_FALSE(f.addDistance(std::nanf("")));
}

TEST_F(FootstepsTest, WalkingTheRigPlaysFootstepsThroughItsHead) {
    Rig r = buildRig({.motor = true, .footsteps = true});
    eng::Object& headObj = scene.createObject("Head", r.root);
    auto& src = headObj.addComponent<eng::AudioSource>();
    src.setPlayOnAwake(false);
    auto& head = headObj.addComponent<HeadController>();
    head.footaudiosource = &src;
    head.mask = eng::Physics::allLayersExcept({8});
    r.root->setLayer(8); // the ray must not stop at the player's own capsule
    for (int i = 0; i < 3; ++i)
        head.footnormal.push_back(silence("step" + std::to_string(i), 0.1f));
    step(30);
    EXPECT_EQ(src.clip(), nullptr); // standing still: no steps
    eng::ScriptedInput::setAxis("Vertical", 1.f);
    step(int(2.f / kDt));
    const float walked = r.root->transform().position().z;
    // Makes sure the rig really covered several step lengths; otherwise a missing sound would say
    // nothing about the footsteps.
    ASSERT_GT(walked, 6.f);
    EXPECT_NE(src.clip(), nullptr);
    Footsteps* f = r.root->getComponent<Footsteps>();
    // The head was added after buildRig and is never handed over here, so Footsteps has to find it
    // for itself.
    EXPECT_EQ(f->head.get(), &head);
}

} // namespace
