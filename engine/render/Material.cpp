/*
 * Stores a material's colour, texture slots and named floats. Slots and floats sit in vectors
 * searched from the front by name; a setter adds the entry it can't find, while a getter leaves
 * the lists alone and answers with a default. Numbers that aren't finite are refused before a list
 * is touched, so a refusal adds no entry.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace eng {

// White goes in first because setColor() may refuse c, and color_ must hold something finite then.
Material::Material(ShaderKind s, const Vec4& c) : shader(s), color_(1) { setColor(c); }

std::shared_ptr<Material> Material::create(ShaderKind s, const Vec4& c) {
    return std::make_shared<Material>(s, c);
}

Name Material::mainTex() {
    static const Name n("_MainTex");
    return n;
}
Name Material::bumpMap() {
    static const Name n("_BumpMap");
    return n;
}

void Material::setColor(const Vec4& c) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) {
        Log::error("Material colour with a non-finite channel refused");
        return;
    }
    color_ = c;
}

Material::Slot* Material::findSlot(Name n) {
    for (Slot& s : slots_)
        if (s.name == n) return &s;
    return nullptr;
}
const Material::Slot* Material::findSlot(Name n) const {
    for (const Slot& s : slots_)
        if (s.name == n) return &s;
    return nullptr;
}
// The reference points into slots_, so it is good only until the next slot is added; the setters
// use it at once.
Material::Slot& Material::slot(Name n) {
    if (Slot* s = findSlot(n)) return *s;
    slots_.push_back({n, nullptr, Vec2(0), Vec2(1)});
    return slots_.back();
}

// Null empties the texture but keeps the slot with its offset and scale.
void Material::setTexture(Name n, std::shared_ptr<Texture> t) { slot(n).texture = std::move(t); }

std::shared_ptr<Texture> Material::texture(Name n) const {
    const Slot* s = findSlot(n);
    return s ? s->texture : nullptr;
}

const std::shared_ptr<Texture>& Material::mainTexture() const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<Texture> none;
    const Slot* s = findSlot(mainTex());
    return s ? s->texture : none;
}

void Material::setTextureOffset(Name n, const Vec2& o) {
    if (!std::isfinite(o.x) || !std::isfinite(o.y)) {
        Log::errorf("Texture offset of slot '{}' refused: not finite", n.str());
        return;
    }
    slot(n).offset = o;
}

Vec2 Material::textureOffset(Name n) const {
    const Slot* s = findSlot(n);
    return s ? s->offset : Vec2(0);
}

void Material::setTextureScale(Name n, const Vec2& sc) {
    if (!std::isfinite(sc.x) || !std::isfinite(sc.y)) {
        Log::errorf("Texture tiling of slot '{}' refused: not finite", n.str());
        return;
    }
    slot(n).scale = sc;
}

Vec2 Material::textureScale(Name n) const {
    const Slot* s = findSlot(n);
    return s ? s->scale : Vec2(1);
}

void Material::setFloat(Name n, float v) {
    if (!std::isfinite(v)) {
        Log::errorf("Material float '{}' refused: not finite", n.str());
        return;
    }
    for (auto& [k, val] : floats_)
        if (k == n) {
            val = v;
            return;
        }
    floats_.emplace_back(n, v);
}

float Material::getFloat(Name n, float fallback) const {
    for (auto& [k, val] : floats_)
        if (k == n) return val;
    return fallback;
}

// Tells a stored 0 from a missing float, which getFloat() with its default fallback can't.
bool Material::hasFloat(Name n) const {
    for (auto& [k, val] : floats_)
        if (k == n) return true;
    return false;
}

} // namespace eng
