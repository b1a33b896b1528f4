#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <memory>
#include <string>

namespace eng {
class Object;
class Texture;
class UIImage;
}

/// Zone points for a hit on an animal: adds them to "TotalScore" and shows a pop-up with the points and a
/// picture of the struck body part of that animal. Each species' row (game/content/AnimalKinds) names the
/// three picture fields below that are its own.
class PointsManager : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName HeadShootPoints{"HeadShootPoints"};
        static inline const eng::MethodName BodyShootPoints{"BodyShootPoints"};
        static inline const eng::MethodName LegShootPoints{"LegShootPoints"};
        static inline const eng::MethodName DisableObj{"DisableObj"};
    };

    using Picture = std::shared_ptr<eng::Texture>;

    static inline PointsManager* Instance = nullptr;
    // Pop-ups: child 0 carries the picture image, child 2 the points text. Body and leg have an animator
    // with the state "PointsAnim".
    eng::Ref<eng::Object> HeadShoot, BodyShoot, LegShoot;

    Picture DeerHead, DeerBody, DeerLeg;
    Picture FemaleDeerhead, FemaleDeerBody, FemaleDeerLeg;
    Picture IbexHead, IbexBody, IbexLeg;
    Picture ElephantHead, ElephantBody, ElephantLeg;
    Picture ZebraHead, ZebraBody, ZebraLeg;
    Picture RabbitHead, RabbitBody, RabbitLeg;
    Picture GoatHead, GoatBody, GoatLeg;
    Picture PigHead, PigBody, PigLeg;
    Picture RhinosaurasHead, RhinosaurasBody, RhinosaurasLeg;
    Picture CattleHead, CattleBody, CattleLeg;
    Picture ComodoHead, ComodoBody, ComodoLeg;
    Picture BuffaloHead, BuffaloBody, BuffaloLeg;

    int HeadShootPoint = 0;
    int BodyShootPoint = 0;
    int LegShootPoint = 0;

    /// A hit on a "head" collider of the animal whose root object is named `objectName` (empty: unknown).
    void HeadShootPoints(const std::string& objectName);
    /// A hit on a "body" collider.
    void BodyShootPoints(const std::string& objectName);
    /// A hit on a "FrontLeg" or "BackLeg" collider.
    void LegShootPoints(const std::string& objectName);
    /// Hides all three pop-ups (scheduled by name 1 s after each award).
    void DisableObj();

    /// Puts the animal's head picture into `image`; unknown names leave it as it was.
    void ShowHeadImage(const std::string& objectName, eng::UIImage& image) const;
    void ShowBodyImage(const std::string& objectName, eng::UIImage& image) const;
    void ShowLegImage(const std::string& objectName, eng::UIImage& image) const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    const eng::MethodTable& methods() const override;

  private:
    enum class Zone { Head, Body, Leg };
    void award(Zone zone, const std::string& objectName);
    const Picture* pictureFor(const std::string& objectName, Zone zone) const;
    void showImage(const std::string& objectName, Zone zone, eng::UIImage& image) const;

    static inline const bool tracked_ = eng::Statics::track(Instance);
};
