/*
 * Fills a new picture with one colour and writes single pixels, ignoring those outside it.
 */
#include "engine/render/Image.h"

namespace eng {

Image::Image(int w, int h, uint32_t fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    rgba.resize(size_t(width) * size_t(height) * 4);
    // The fill's bytes are red, green, blue, alpha from the top: 0xFF000080 gives 255, 0, 0, 128.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(fill >> 24);
        rgba[i + 1] = uint8_t(fill >> 16);
        rgba[i + 2] = uint8_t(fill >> 8);
        rgba[i + 3] = uint8_t(fill);
    }
}

void Image::set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

} // namespace eng
