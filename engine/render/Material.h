#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Name.h"

#include <memory>
#include <vector>

namespace eng {

class Texture;

/// Which program draws a material.
enum class ShaderKind { Lit, Unlit };
/// How a material mixes with what is behind it. Anything but Opaque is drawn after the opaque pass,
/// back to front, without writing depth.
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

/// How a surface looks: shader, colour, blending, textures in named slots and named floats.
class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, const Vec4& color = Vec4(1));
    static std::shared_ptr<Material> create(ShaderKind shader = ShaderKind::Lit, const Vec4& color = Vec4(1));

    ShaderKind shader;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool vertexColors = true; // multiply by the mesh's vertex colours
    bool fog = true;
    float alphaCutoff = 0.f; // fragments with alpha below this are dropped (for leaves, reticles)
    Vec3 emission{0};        // added after lighting
    int queue = 0;           // transparent materials with a higher queue draw later

    const Vec4& color() const { return color_; }
    /// Non-finite colours are refused with a log line.
    void setColor(const Vec4& c);
    bool transparent() const { return blend != BlendMode::Opaque; }

    /// Texture slots by name ("_MainTex", "_BumpMap"); null clears the slot.
    void setTexture(Name slot, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> texture(Name slot) const;
    const std::shared_ptr<Texture>& mainTexture() const;
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture(mainTex(), std::move(t)); }
    /// Offset and tiling of a slot's coordinates; changing them at run time scrolls or zooms the picture.
    void setTextureOffset(Name slot, const Vec2& offset);
    Vec2 textureOffset(Name slot) const;
    void setTextureScale(Name slot, const Vec2& tiling);
    Vec2 textureScale(Name slot) const;

    /// Named float properties ("_fade", "_BumpScale").
    void setFloat(Name name, float value);
    float getFloat(Name name, float fallback = 0.f) const;
    bool hasFloat(Name name) const;

    static Name mainTex();
    static Name bumpMap();

  private:
    struct Slot {
        Name name;
        std::shared_ptr<Texture> texture;
        Vec2 offset{0};
        Vec2 scale{1};
    };
    Slot* findSlot(Name n);
    const Slot* findSlot(Name n) const;
    Slot& slot(Name n);

    Vec4 color_;
    std::vector<Slot> slots_;
    std::vector<std::pair<Name, float>> floats_;
};

} // namespace eng
