#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <string>

namespace eng {
class MeshRenderer;
}

/// Steps a wound decal's texture along by a fixed offset at a fixed interval, and removes the decal once
/// the offset has run a whole texture width.
class bloodUvscroller : public eng::Behaviour {
  public:
    float Animtime = 0.03f; // game seconds between steps
    eng::Vec2 UVoffsetrate{0};
    std::string colorname = "_MainTex";
    std::string normalname = "_BumpMap";
    eng::Vec2 UVoffset{0};
    float nextstep = 0.f;
    eng::Ref<eng::MeshRenderer> rend;

    void onStart() override;
    void onFrame() override;
};
