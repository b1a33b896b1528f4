#pragma once
#include "engine/core/MathUtil.h"
#include "engine/ui/TextAlign.h"

#include <string>

namespace eng {
class Object;
class Scene;
class Text;
class UIImage;
}

// The gameplay screen's look: colours and small builders for its canvases, panels, texts and buttons.
namespace game::hud::kit {

inline const eng::Vec4 kPanel{0.07f, 0.09f, 0.08f, 0.82f};
inline const eng::Vec4 kAccent{0.93f, 0.73f, 0.28f, 1.f};
inline const eng::Vec4 kInk{0.96f, 0.95f, 0.90f, 1.f};

/// A root canvas with a graphic raycaster.
eng::Object& canvas(eng::Scene& s, const char* name, int sortOrder);
/// A UI element anchored at one point of its parent, with a position and size in canvas units.
eng::Object& element(eng::Scene& s, eng::Object& parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                     eng::Vec2 size);
eng::UIImage& image(eng::Object& o, const eng::Vec4& color, bool raycast = false);
eng::Text& text(eng::Object& o, const std::string& t, float size, eng::TextAlign align,
                const eng::Vec4& color = kInk);
/// A filled button with a centred label.
eng::Object& button(eng::Scene& s, eng::Object& parent, const char* name, eng::Vec2 anchor, eng::Vec2 pos,
                    eng::Vec2 size, const std::string& label, const eng::Vec4& fill);

} // namespace game::hud::kit
