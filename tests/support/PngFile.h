#pragma once
// Reads a PNG the game wrote (a screenshot) back for a test to look at.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // top row first
    const uint8_t* at(int x, int yFromTop) const {
        return &rgba[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4];
    }
};

/// The picture as RGBA; empty (0 x 0) when the file is missing or not a picture.
inline Png loadPng(const std::string& path) {
    Png p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (data) {
        p.rgba.assign(data, data + size_t(p.w) * size_t(p.h) * 4);
        stbi_image_free(data);
    } else {
        p.w = p.h = 0;
    }
    return p;
}
