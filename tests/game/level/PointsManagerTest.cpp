/*
 * Checks that a hit on the head, body or leg adds that zone's points to the stored total and shows
 * that zone's popup with the animal's picture. The fixture builds a scene with one PointsManager,
 * three popups and a separate picture for every animal and zone. Each test calls the award
 * methods, advances simulated frames where time matters, and reads the result back from the popups
 * and the preference store. The popups hide on game time, so the number of frames stepped between
 * calls is part of what is tested.
 */
#include "game/level/PointsManager.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/render/Texture.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/level/StoreKeys.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using PM = PointsManager;
using Member = PM::Picture PM::*;

// The pictures are held as pointers to members, so one row serves both to fill the fields of pm in
// the fixture and to look up the expected picture in a test.
struct AnimalRow {
    const char* name;
    Member head, body, leg;
};
// The names are matched in full, including the "(Clone)" ending, so the spelling here has to stay
// exactly as it is, "Dear(Clone)" among them. A new animal needs a row here to get its pictures
// assigned by the fixture.
const AnimalRow kRows[] = {
    {"Dear(Clone)", &PM::DeerHead, &PM::DeerBody, &PM::DeerLeg},
    {"Deer_Female_prefab(Clone)", &PM::FemaleDeerhead, &PM::FemaleDeerBody, &PM::FemaleDeerLeg},
    {"Ibex_prefab(Clone)", &PM::IbexHead, &PM::IbexBody, &PM::IbexLeg},
    {"African_elephant(Clone)", &PM::ElephantHead, &PM::ElephantBody, &PM::ElephantLeg},
    {"Zebra(Clone)", &PM::ZebraHead, &PM::ZebraBody, &PM::ZebraLeg},
    {"Wild_rabbit_prefab(Clone)", &PM::RabbitHead, &PM::RabbitBody, &PM::RabbitLeg},
    {"goat_prefab(Clone)", &PM::GoatHead, &PM::GoatBody, &PM::GoatLeg},
    {"Iron_age_pig_prefab(Clone)", &PM::PigHead, &PM::PigBody, &PM::PigLeg},
    {"Rhinoceros(Clone)", &PM::RhinosaurasHead, &PM::RhinosaurasBody, &PM::RhinosaurasLeg},
    {"Cattle_prefab(Clone)", &PM::CattleHead, &PM::CattleBody, &PM::CattleLeg},
    {"Comodo_dragon(Clone)", &PM::ComodoHead, &PM::ComodoBody, &PM::ComodoLeg},
    {"Cape_buffalo(Clone)", &PM::BuffaloHead, &PM::BuffaloBody, &PM::BuffaloLeg},
    // The predators take the shot the same way.
    {"Leopard(Clone)", &PM::LeopardHead, &PM::LeopardBody, &PM::LeopardLeg},
    {"Tiger(Clone)", &PM::TigerHead, &PM::TigerBody, &PM::TigerLeg},
    {"Lion(Clone)", &PM::LionHead, &PM::LionBody, &PM::LionLeg},
    {"Bear(Clone)", &PM::BearHead, &PM::BearBody, &PM::BearLeg},
    {"Wolf(Clone)", &PM::WolfHead, &PM::WolfBody, &PM::WolfLeg},
};

class PointsManagerTest : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    // All fields are filled between beginBuild and endBuild, before the first step, because the
    // tests expect the popup texts to hold these point values without any award having been made.
    PointsManagerTest() : HeadlessFixture(kDt) {
        useMemoryStore();
        s->beginBuild();
        eng::Object& o = s->createObject("Scoring");
        pm = &o.addComponent<PointsManager>();
        pm->HeadShoot = &popup("HeadShoot", true); // an animator here too, to see that it stays still
        pm->BodyShoot = &popup("BodyShoot", true);
        pm->LegShoot = &popup("LegShoot", true);
        pm->HeadShootPoint = 100;
        pm->BodyShootPoint = 50;
        pm->LegShootPoint = 25;
        // Distinct pictures, three to a row.
        int i = 0;
        // The 17 rows give 51 textures, pic0 to pic50. Zebra is the fifth row, so it gets pic12,
        // pic13 and pic14. As no two fields share a texture, a picture taken from the wrong row or
        // zone shows up as a mismatch.
        for (const auto& r : kRows)
            for (Member m : {r.head, r.body, r.leg})
                pm->*m = picture("pic" + std::to_string(i++));
        s->endBuild();
        step();
    }
    // The time scale is static and outlives the fixture. PopupsWaitForGameTime leaves it at 0.5,
    // which would slow the next test if it were not put back.
    ~PointsManagerTest() override { eng::Time::setTimeScale(1.f); }

    // The image is left empty because the tests compare only which texture is shown, or its name,
    // and not its pixels.
    static std::shared_ptr<eng::Texture> picture(const std::string& name) {
        eng::Image img;
        return eng::Texture::create(img, name);
    }

    // Builds a popup whose children must stay in this order: imageOf reads child 0 and textOf
    // reads child 2, with the frame between them at 1.
    eng::Object& popup(const std::string& name, bool animated = true) {
        eng::Object& o = s->createObject(name);
        s->createObject("Picture", &o).addComponent<eng::UIImage>();
        s->createObject("Frame", &o);
        s->createObject("Points", &o).addComponent<eng::Text>();
        if (animated) {
            auto& anim = o.addComponent<eng::Animator>();
            auto idle = std::make_shared<eng::AnimationClip>("Idle", eng::WrapMode::Loop);
            idle->addPositionKey("", 0.f, eng::Vec3(0));
            idle->addPositionKey("", 1.f, eng::Vec3(0));
            anim.addState("Idle", idle);
            // The pop is a state of its own beside the default Idle, so finding the animator in
            // PointsAnim shows that an award played it. Its keys do not move anything; only the
            // state matters here.
            auto pop = std::make_shared<eng::AnimationClip>("PointsAnim", eng::WrapMode::Once);
            pop->addPositionKey("", 0.f, eng::Vec3(0));
            pop->addPositionKey("", 0.5f, eng::Vec3(0));
            anim.addState("PointsAnim", pop, false);
            anim.setDefaultState("Idle");
        }
        // Popups start hidden, so an active one proves that an award was made.
        o.setActive(false);
        return o;
    }

    static eng::UIImage& imageOf(const eng::Ref<eng::Object>& p) {
        return *p->transform().child(0)->object().getComponent<eng::UIImage>();
    }
    static const std::string& textOf(const eng::Ref<eng::Object>& p) {
        return p->transform().child(2)->object().getComponent<eng::Text>()->text;
    }
    static std::string shownPicture(const eng::Ref<eng::Object>& p) {
        auto& t = imageOf(p).texture;
        return t ? t->name() : std::string("none");
    }
    int score() const { return eng::PreferenceStore::getInt(game::keys::TotalScore, 0); }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 0.95 s
    // becomes 57 frames even if the division lands just below 57.
    void seconds(float t) { step(int(t / kDt + 0.5f)); }

    eng::Scene* s = &engine.scene();
    PointsManager* pm = nullptr;
};

TEST_F(PointsManagerTest, ShowsEachZonesPointsFromTheStart) {
    EXPECT_EQ(PointsManager::Instance, pm);
    EXPECT_EQ(textOf(pm->HeadShoot), "100");
    EXPECT_EQ(textOf(pm->BodyShoot), "50");
    EXPECT_EQ(textOf(pm->LegShoot), "25");
    EXPECT_FALSE(pm->HeadShoot->activeSelf());
}

// No frame runs between awards, so the popups stay up and each call simply replaces the previous
// picture. Each row adds 100 + 50 + 25 = 175, which makes 2975 for the 17 rows.
TEST_F(PointsManagerTest, EveryAnimalShowsItsOwnPictures) {
    for (const auto& r : kRows) {
        pm->HeadShootPoints(r.name);
        pm->BodyShootPoints(r.name);
        pm->LegShootPoints(r.name);
        EXPECT_EQ(imageOf(pm->HeadShoot).texture, pm->*r.head) << r.name;
        EXPECT_EQ(imageOf(pm->BodyShoot).texture, pm->*r.body) << r.name;
        EXPECT_EQ(imageOf(pm->LegShoot).texture, pm->*r.leg) << r.name;
    }
    EXPECT_EQ(score(), int(std::size(kRows)) * 175);
}

// Near misses in letter case, a trailing space or a lacking "(Clone)" must not match any row. Such
// a hit still scores and shows the popup, with the zebra picture left from the first award. The
// ten names bring the total from 100 to 1100.
TEST_F(PointsManagerTest, OtherNamesScoreButKeepThePicture) {
    pm->HeadShootPoints("Zebra(Clone)");
    const std::string before = shownPicture(pm->HeadShoot);
    const char* names[] = {"Swan_goose_prefab(Clone)",
                           "",
                           "zebra(Clone)",
                           "Zebra(clone)",
                           "Zebra",
                           "Zebra(Clone) ",
                           "Enemy",
                           "tiger(Clone)",
                           "Tiger",
                           "Brown bear(Clone)"};
    int expected = 100;
    for (const char* n : names) {
        pm->HeadShootPoints(n);
        expected += 100;
        EXPECT_EQ(shownPicture(pm->HeadShoot), before) << n;
        EXPECT_TRUE(pm->HeadShoot->activeSelf()) << n;
    }
    EXPECT_EQ(score(), expected);
}

TEST_F(PointsManagerTest, HeadHitOnAZebra) {
    // A total already in the store shows that the award adds to it and does not replace it.
    eng::PreferenceStore::setInt(game::keys::TotalScore, 1000);
    pm->HeadShootPoints("Zebra(Clone)");
    EXPECT_EQ(score(), 1100);
    EXPECT_TRUE(pm->HeadShoot->activeSelf());
    EXPECT_FALSE(pm->BodyShoot->activeSelf());
    EXPECT_EQ(imageOf(pm->HeadShoot).texture, pm->ZebraHead);
    EXPECT_FALSE(pm->HeadShoot->getComponent<eng::Animator>()->isInState("PointsAnim"));
    // The popup stays for one second of game time: it is still up after 57 frames (0.95 s) and
    // gone after 63 (1.05 s).
    seconds(0.95f);
    EXPECT_TRUE(pm->HeadShoot->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(pm->HeadShoot->activeSelf());
    EXPECT_EQ(score(), 1100);
}

TEST_F(PointsManagerTest, LegHitFromTheSlowMotionBulletPlaysThePopAndKeepsThePicture) {
    pm->LegShootPoints("Cape_buffalo(Clone)");
    // Waits past the first award's hide, so the popup seen below was opened by the second award.
    seconds(1.1f);
    EXPECT_FALSE(pm->LegShoot->activeSelf());
    // An empty name matches no row, so the buffalo picture stays, while the points still count: 25
    // + 25 = 50.
    pm->LegShootPoints("");
    EXPECT_EQ(score(), 50);
    EXPECT_TRUE(pm->LegShoot->activeSelf());
    EXPECT_TRUE(pm->LegShoot->getComponent<eng::Animator>()->isInState("PointsAnim"));
    EXPECT_EQ(imageOf(pm->LegShoot).texture, pm->BuffaloLeg);
    pm->BodyShootPoints("Swan_goose_prefab(Clone)");
    EXPECT_TRUE(pm->BodyShoot->getComponent<eng::Animator>()->isInState("PointsAnim"));
    EXPECT_EQ(score(), 100);
}

TEST_F(PointsManagerTest, TheFirstHideHidesEveryPopup) {
    pm->HeadShootPoints("Dear(Clone)");
    seconds(0.5f);
    pm->BodyShootPoints("Dear(Clone)");
    EXPECT_TRUE(pm->HeadShoot->activeSelf());
    EXPECT_TRUE(pm->BodyShoot->activeSelf());
    seconds(0.55f);
    EXPECT_FALSE(pm->HeadShoot->activeSelf());
    EXPECT_FALSE(pm->BodyShoot->activeSelf()); // shown for only half a second
    pm->LegShootPoints("Dear(Clone)");
    seconds(0.5f);
    EXPECT_FALSE(pm->LegShoot->activeSelf()); // the body award's own hide runs now
}

// With the scale at 0 the three seconds of frames add nothing to the delay. At half speed 1.8 s
// counts as 0.9 s, so the popup is still up, and a further 0.4 s brings it to 1.1 s.
TEST_F(PointsManagerTest, PopupsWaitForGameTime) {
    eng::Time::setTimeScale(0.f);
    pm->HeadShootPoints("Dear(Clone)");
    seconds(3.f);
    EXPECT_TRUE(pm->HeadShoot->activeSelf());
    eng::Time::setTimeScale(0.5f);
    seconds(1.8f);
    EXPECT_TRUE(pm->HeadShoot->activeSelf());
    seconds(0.4f);
    EXPECT_FALSE(pm->HeadShoot->activeSelf());
}

// Scoring must not depend on a popup being assigned: 100 + 50 is stored with both references null.
// Stepping past one second also lets the delayed hide run while they are null.
TEST_F(PointsManagerTest, MissingPopupsStillScore) {
    pm->HeadShoot = nullptr;
    pm->BodyShoot = nullptr;
    pm->HeadShootPoints("Zebra(Clone)");
    pm->BodyShootPoints("Zebra(Clone)");
    EXPECT_EQ(score(), 150);
    seconds(1.1f);
    EXPECT_FALSE(pm->LegShoot->activeSelf());
}

// The award can also be reached through the object by its name, with the animal's name as a string
// argument, and has the same effect as a direct call.
TEST_F(PointsManagerTest, AwardsByMessageName) {
    EXPECT_TRUE(
        pm->object().sendMessage(PointsManager::Calls::BodyShootPoints, std::string("Ibex_prefab(Clone)")));
    EXPECT_EQ(score(), 50);
    EXPECT_EQ(imageOf(pm->BodyShoot).texture, pm->IbexBody);
}

} // namespace
