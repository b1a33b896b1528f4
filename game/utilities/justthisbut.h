#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MethodName.h"

namespace eng {
class Object;
}

/// A button behaviour that folds a panel away and brings it back.
class justthisbut : public eng::Behaviour {
  public:
    struct Calls {
        static inline const eng::MethodName zoompanelopen{"zoompanelopen"};
    };
    eng::Ref<eng::Object> zoompanel;

    /// Hides the panel when it shows, shows it otherwise.
    void zoompanelopen();
    const eng::MethodTable& methods() const override;
};
