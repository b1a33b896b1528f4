#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

/// A CPU-side RGBA8 picture, row 0 at the bottom (GL's convention).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    Image() = default;
    Image(int w, int h, uint32_t fillRgba = 0xFFFFFFFFu);
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

} // namespace eng
