#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

/// CRC-32 (the IEEE polynomial, as zip and PNG use): catches damaged and truncated files.
/// Pass the previous result as `crc` to continue over more bytes.
uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);

} // namespace eng
