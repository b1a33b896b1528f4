#pragma once
#include "game/wildlife/Ovik_BulletHiter.h"

#include <string>

class DamageManager;

/// The big animal's hit handler: like Hit_Head it takes every bullet, with no once-only gate, so an animal
/// with more health than one bullet's damage goes down after several hits. The zone struck scales the damage
/// (a clean head or heart shot kills sooner, a leg shot does less), each hit counts and labels its zone, and
/// an animal that survives a hit is wounded and runs.
class Hit_Wound : public Ovik_BulletHiter {
  public:
    int Suffix = 0;     // dead-body index
    int HeadSuffix = 2; // dead-body index of a head-shot kill
    float DamageMult = 1.f;
    // Damage multipliers by zone; "body" and anything unlisted take DamageMult alone.
    float HeadMult = 4.f, HeartMult = 4.f, LungsMult = 2.f, LegMult = 0.5f;
    eng::Ref<DamageManager> damageManage; // RootObject's when not set
    // Hit label templates, as on Hit_Body; they remove themselves.
    std::string headShotCanvas, lungsShotCanvas, heartShotCanvas, dearBodyCanvas;
    int hits = 0; // bullets taken

    void onStart() override;
    void OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) override;

  private:
    float zoneMult(const std::string& zone) const;
};
