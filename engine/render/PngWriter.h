#pragma once
#include "engine/render/Image.h"

#include <string>

namespace eng {

/// Writes pictures as PNG files.
class PngWriter {
  public:
    /// Writes an image (row 0 at the bottom) top row first, as viewers expect; alpha is forced opaque when
    /// `opaque`. False, with a log line, when the picture is empty or the file can't be written.
    [[nodiscard]] static bool write(const Image& image, const std::string& path, bool opaque = true);
};

} // namespace eng
