/*
 * Turns a hit on an animal's head, body or leg into a run statistic, a stored score and a pop-up
 * that a scheduled call hides again. The three public hit methods differ only in the zone they
 * pass to award, which does the counting, scoring and display. The picture comes from the root
 * object's name: its template is looked up in the content tables, whose rows point at picture
 * fields of this class.
 */
#include "game/level/PointsManager.h"

#include "game/level/RunReport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/AnimalKinds.h"
#include "game/content/PredatorKinds.h"
#include "game/level/StoreKeys.h"

#include <array>
#include <climits>
#include <string_view>

namespace {

constexpr float kPopupSeconds = 1.f;

eng::Text* pointsText(eng::Object* popup) {
    if (!popup) return nullptr;
    eng::Transform* c = popup->transform().child(2);
    return c ? c->object().getComponent<eng::Text>() : nullptr;
}

eng::UIImage* picture(eng::Object& popup) {
    eng::Transform* c = popup.transform().child(0);
    return c ? c->object().getComponent<eng::UIImage>() : nullptr;
}

} // namespace

const eng::MethodTable& PointsManager::methods() const {
    // Built on the first call and shared by every instance from then on; the names are the same
    // ones award uses to schedule the hiding.
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::HeadShootPoints, &PointsManager::HeadShootPoints);
        m.add(Calls::BodyShootPoints, &PointsManager::BodyShootPoints);
        m.add(Calls::LegShootPoints, &PointsManager::LegShootPoints);
        m.add(Calls::DisableObj, &PointsManager::DisableObj);
        return m;
    }();
    return t;
}

void PointsManager::onCreate() { Instance = this; }

void PointsManager::onDestroy() {
    // The check matters when a second instance has already taken over: destroying the older one
    // must not clear the newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

void PointsManager::onStart() {
    // The texts are written once, here. Changing a point value later would alter the score that
    // award adds, but not the number shown on the pop-up.
    const std::array<std::pair<eng::Object*, int>, 3> popups = {{{HeadShoot.get(), HeadShootPoint},
                                                                 {BodyShoot.get(), BodyShootPoint},
                                                                 {LegShoot.get(), LegShootPoint}}};
    for (auto& [popup, points] : popups) {
        if (!popup) continue;
        if (eng::Text* t = pointsText(popup))
            t->text = std::to_string(points);
        else
            eng::Log::warningf("Points pop-up '{}' has no text on its third child", popup->name());
    }
}

void PointsManager::HeadShootPoints(const std::string& objectName) { award(Zone::Head, objectName); }
void PointsManager::BodyShootPoints(const std::string& objectName) { award(Zone::Body, objectName); }
void PointsManager::LegShootPoints(const std::string& objectName) { award(Zone::Leg, objectName); }

void PointsManager::award(Zone zone, const std::string& objectName) {
    // The conditional yields the counter itself, not a copy, so the increment lands in RunReport.
    // Counting and scoring come before the pop-up test and therefore happen even when no pop-up is
    // set.
    ++(zone == Zone::Head   ? RunReport::hitsHead
       : zone == Zone::Body ? RunReport::hitsBody
                            : RunReport::hitsLeg);
    const int points = zone == Zone::Head   ? HeadShootPoint
                       : zone == Zone::Body ? BodyShootPoint
                                            : LegShootPoint;
    game::keys::addTotalScore(points);

    eng::Object* popup = (zone == Zone::Head ? HeadShoot : zone == Zone::Body ? BodyShoot : LegShoot).get();
    if (popup) {
        popup->setActive(true);
        // Only the body and leg pop-ups are told to play the animation; the head pop-up is just
        // activated.
        if (zone != Zone::Head)
            if (auto* anim = popup->getComponent<eng::Animator>()) anim->play("PointsAnim");
        if (eng::UIImage* img = picture(*popup)) showImage(objectName, zone, *img);
    }
    // Scheduled whichever zone was hit, because DisableObj hides all three pop-ups and skips those
    // that are not set.
    schedule(Calls::DisableObj, kPopupSeconds);
}

void PointsManager::DisableObj() {
    for (auto* ref : {&HeadShoot, &BodyShoot, &LegShoot})
        if (eng::Object* o = ref->get()) o->setActive(false);
}

// The key is the spawned root object's exact name, "<template>(Clone)", compared letter for letter against
// the species' and then the predators' rows. A species without pictures (the swan goose) scores but, like an
// unknown name, keeps the picture.
const PointsManager::Picture* PointsManager::pictureFor(const std::string& objectName, Zone zone) const {
    constexpr std::string_view kClone = "(Clone)";
    const std::string_view name = objectName;
    if (!name.ends_with(kClone)) return nullptr;
    // The suffix is 7 characters long, so "Wolf(Clone)" with 11 characters leaves the first 4,
    // "Wolf", as the template name.
    const std::string_view templateName = name.substr(0, name.size() - kClone.size());
    const game::species::PointsPictures* rows = nullptr;
    if (const game::species::Species* s = game::species::find(templateName))
        rows = &s->points;
    else if (const game::predators::Species* pr = game::predators::find(templateName))
        rows = &pr->points;
    // Only the head entry is tested, so a row must set all three member pointers or none; a null
    // body or leg entry would be applied to this object below.
    if (!rows || !rows->head) return nullptr;
    const auto& p = *rows;
    // The row holds pointers to members, which pick the field out of this instance. The result
    // points into this object and must not outlive it.
    return &(this->*(zone == Zone::Head ? p.head : zone == Zone::Body ? p.body : p.leg));
}

void PointsManager::showImage(const std::string& objectName, Zone zone, eng::UIImage& image) const {
    const Picture* p = pictureFor(objectName, zone);
    if (!p) return;
    // A null pointer above means the name has no pictures and is passed over silently. Here the
    // species does have a field, but no texture was assigned to it, which is worth a warning.
    if (!*p) {
        eng::Log::warningf("No points picture set for '{}'", objectName);
        return;
    }
    image.setSprite(*p);
}

void PointsManager::ShowHeadImage(const std::string& objectName, eng::UIImage& image) const {
    showImage(objectName, Zone::Head, image);
}
void PointsManager::ShowBodyImage(const std::string& objectName, eng::UIImage& image) const {
    showImage(objectName, Zone::Body, image);
}
void PointsManager::ShowLegImage(const std::string& objectName, eng::UIImage& image) const {
    showImage(objectName, Zone::Leg, image);
}
