#include "engine/render/Texture.h"

namespace eng {

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image_ = std::move(image);
    t->name_ = std::move(name);
    return t;
}

} // namespace eng
