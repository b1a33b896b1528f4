#pragma once
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class Object;
}

/// Two lists of objects: the ones to switch on and the ones to switch off.
struct EnableDisableGos {
    std::vector<eng::Ref<eng::Object>> EnableGos;
    std::vector<eng::Ref<eng::Object>> DisableGos;
};
