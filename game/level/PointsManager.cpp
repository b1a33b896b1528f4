#include "game/level/PointsManager.h"

#include "game/level/RunReport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/level/StoreKeys.h"

#include <array>
#include <climits>
#include <string_view>

namespace {

struct Animal {
    std::string_view name; // the spawned root object's exact name
    PointsManager::Picture PointsManager::*head;
    PointsManager::Picture PointsManager::*body;
    PointsManager::Picture PointsManager::*leg;
};

using PM = PointsManager;
// The swan goose scores but has no pictures, so it isn't listed: like an unknown name it keeps the picture.
const std::array<Animal, 12> kAnimals = {{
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
}};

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
    if (Instance == this) Instance = nullptr;
}

void PointsManager::onStart() {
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
    ++(zone == Zone::Head ? RunReport::hitsHead : zone == Zone::Body ? RunReport::hitsBody : RunReport::hitsLeg);
    const int points = zone == Zone::Head   ? HeadShootPoint
                       : zone == Zone::Body ? BodyShootPoint
                                            : LegShootPoint;
    long long total = (long long)eng::PreferenceStore::getInt(game::keys::TotalScore, 0) + points;
    eng::PreferenceStore::setInt(game::keys::TotalScore, int(total > INT_MAX   ? INT_MAX
                                                             : total < INT_MIN ? INT_MIN
                                                                               : total));

    eng::Object* popup = (zone == Zone::Head ? HeadShoot : zone == Zone::Body ? BodyShoot : LegShoot).get();
    if (popup) {
        popup->setActive(true);
        if (zone != Zone::Head)
            if (auto* anim = popup->getComponent<eng::Animator>()) anim->play("PointsAnim");
        if (eng::UIImage* img = picture(*popup)) showImage(objectName, zone, *img);
    }
    schedule(Calls::DisableObj, kPopupSeconds);
}

void PointsManager::DisableObj() {
    for (auto* ref : {&HeadShoot, &BodyShoot, &LegShoot})
        if (eng::Object* o = ref->get()) o->setActive(false);
}

const PointsManager::Picture* PointsManager::pictureFor(const std::string& objectName, Zone zone) const {
    for (const Animal& s : kAnimals)
        if (s.name == objectName)
            return &(this->*(zone == Zone::Head ? s.head : zone == Zone::Body ? s.body : s.leg));
    return nullptr;
}

void PointsManager::showImage(const std::string& objectName, Zone zone, eng::UIImage& image) const {
    const Picture* p = pictureFor(objectName, zone);
    if (!p) return;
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
