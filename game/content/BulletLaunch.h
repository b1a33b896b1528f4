#pragma once
#include "engine/core/Component.h"

/// Sends a plain bullet body off along its forward axis when it appears.
class BulletLaunch : public eng::Behaviour {
public:
    float speed = 320.f; // m/s

    void onStart() override;
};
