/*
 * Checks the picture, copies it into a top-first buffer, optionally makes it opaque, and hands it
 * to stb_image_write.
 */
#include "engine/render/PngWriter.h"

#include "engine/core/Log.h"

// The one place stb_image_write is compiled; Debian's libstb is never linked.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <cstring>
#include <vector>

namespace eng {

bool PngWriter::write(const Image& image, const std::string& path, bool opaque) {
    // The size is computed in size_t so large pictures don't overflow int, and a short buffer is
    // refused before the copy reads past it.
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        Log::errorf("Screenshot '{}' not written: there is no picture", path);
        return false;
    }
    const size_t stride = size_t(image.width) * 4;
    std::vector<uint8_t> rows(stride * size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&rows[size_t(image.height - 1 - y) * stride], image.at(0, y), stride);
    if (opaque)
        for (size_t i = 3; i < rows.size(); i += 4)
            rows[i] = 255;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, rows.data(), int(stride))) {
        Log::errorf("Screenshot '{}' could not be written", path);
        return false;
    }
    return true;
}

} // namespace eng
