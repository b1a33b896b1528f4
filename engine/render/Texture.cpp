#include "engine/render/Texture.h"

#include "engine/render/GpuResources.h"

#include <cstring>

namespace eng {

namespace {

// Packed pixels are a list of chunks, each a head word and its pixels: a head with the top bit set is a
// run (count in the low bits, then one pixel repeated), otherwise it counts the literal pixels that follow.
constexpr uint32_t kRun = 0x80000000u;
constexpr uint32_t kMaxCount = 0x7FFFFFFFu;
constexpr size_t kMinRun = 3; // shorter repeats cost as much as literals

uint32_t pixelAt(const uint8_t* rgba, size_t i) {
    uint32_t p;
    std::memcpy(&p, rgba + i * 4, 4);
    return p;
}

// Empty when packing would not save half of the pixels' bytes.
std::vector<uint32_t> pack(const std::vector<uint8_t>& rgba) {
    const size_t n = rgba.size() / 4;
    const size_t budget = n / 2;
    std::vector<uint32_t> out;
    out.reserve(budget / 4);
    const uint8_t* src = rgba.data();
    size_t i = 0, literalHead = SIZE_MAX;
    while (i < n) {
        const uint32_t p = pixelAt(src, i);
        size_t run = 1;
        while (i + run < n && run < kMaxCount && pixelAt(src, i + run) == p)
            ++run;
        if (run >= kMinRun) {
            out.push_back(kRun | uint32_t(run));
            out.push_back(p);
            literalHead = SIZE_MAX;
            i += run;
        } else {
            if (literalHead == SIZE_MAX || out[literalHead] + run > kMaxCount) {
                literalHead = out.size();
                out.push_back(0);
            }
            for (size_t k = 0; k < run; ++k)
                out.push_back(p);
            out[literalHead] += uint32_t(run);
            i += run;
        }
        if (out.size() > budget) return {};
    }
    out.shrink_to_fit();
    return out;
}

void unpackInto(const std::vector<uint32_t>& packed, std::vector<uint8_t>& rgba) {
    uint8_t* dst = rgba.data();
    const size_t n = rgba.size() / 4;
    size_t o = 0;
    for (size_t i = 0; i < packed.size() && o < n;) {
        const uint32_t head = packed[i++];
        size_t count = head & kMaxCount;
        if (head & kRun) {
            const uint32_t p = packed[i++];
            for (; count > 0 && o < n; --count, ++o)
                std::memcpy(dst + o * 4, &p, 4);
        } else {
            for (; count > 0 && o < n && i < packed.size(); --count, ++o)
                std::memcpy(dst + o * 4, &packed[i++], 4);
        }
    }
}

} // namespace

Texture::Texture(const Texture& o)
    : wrap(o.wrap), filter(o.filter), mipmaps(o.mipmaps), image_(o.image_), packed_(o.packed_),
      name_(o.name_) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    wrap = o.wrap;
    filter = o.filter;
    mipmaps = o.mipmaps;
    image_ = o.image_;
    packed_ = o.packed_;
    name_ = o.name_;
    ++revision_;
    return *this;
}

Texture::~Texture() { GpuResources::releaseTexture(glId, glGeneration); }

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image_ = std::move(image);
    t->name_ = std::move(name);
    t->packPixels(); // many pictures wait long before they are first shown, some never are
    return t;
}

const Image& Texture::image() const {
    unpack();
    return image_;
}

Image& Texture::editImage() {
    unpack();
    return image_;
}

bool Texture::packPixels() {
    if (!packed_.empty()) return true;
    if (image_.rgba.size() < kPackMinBytes ||
        image_.rgba.size() != size_t(image_.width) * size_t(image_.height) * 4)
        return false;
    packed_ = pack(image_.rgba);
    if (packed_.empty()) return false;
    std::vector<uint8_t>().swap(image_.rgba);
    return true;
}

void Texture::unpack() const {
    if (packed_.empty()) return;
    image_.rgba.assign(size_t(image_.width) * size_t(image_.height) * 4, 0);
    unpackInto(packed_, image_.rgba);
    std::vector<uint32_t>().swap(packed_);
}

} // namespace eng
