#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

class Ovik_Environment;

/// Records the scene's environment, when created, as the one every rifle bullet reads its wind from.
class Ovik_SniperManager : public eng::Behaviour {
  public:
    /// The shared environment; reads null once that object is gone (a new scene needs a new manager).
    static inline eng::Ref<Ovik_Environment> Environment;

    void onCreate() override;

  private:
    static inline const bool tracked_ = eng::Statics::track(Environment);
};
