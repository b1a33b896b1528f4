#include "engine/render/Texture.h"

#include "engine/render/GpuResources.h"

namespace eng {

Texture::Texture(const Texture& o)
    : wrap(o.wrap), filter(o.filter), mipmaps(o.mipmaps), image_(o.image_), name_(o.name_) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    wrap = o.wrap;
    filter = o.filter;
    mipmaps = o.mipmaps;
    image_ = o.image_;
    name_ = o.name_;
    ++revision_;
    return *this;
}

Texture::~Texture() { GpuResources::releaseTexture(glId, glGeneration); }

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image_ = std::move(image);
    t->name_ = std::move(name);
    return t;
}

} // namespace eng
