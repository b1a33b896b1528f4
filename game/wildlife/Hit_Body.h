#pragma once
#include "game/wildlife/Ovik_BulletHiter.h"

#include <string>

class DamageManager;

/// The ordinary animal's hit handler: takes the first bullet only, then shows one label for the struck zone.
class Hit_Body : public Ovik_BulletHiter {
  public:
    int Suffix = 0; // dead-body index
    float DamageMult = 1.f;
    eng::Ref<DamageManager> damageManage; // RootObject's when not set
    bool once = false;                    // a hit label has been shown
    // Hit label templates: head, lungs, heart and body shot boards. They remove themselves.
    std::string headShotCanvas, lungsShotCanvas, heartShotCanvas, dearBodyCanvas;
    bool OnlyOnce = true; // still accepts a hit

    void onStart() override;
    void OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) override;
};
