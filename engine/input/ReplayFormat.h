#pragma once
#include <cstddef>
#include <cstdint>

namespace eng::replayformat {

// A replay file, all numbers little-endian:
//   "LSREPLAY"  u16 format version  u32 body length  body  u32 CRC-32 of everything before it
// The body: version text, u64 seed, settings, first scene, screen size, store values, names, frame count,
// frame lengths, then events (frame step from the previous event, type byte, fields). Counts and
// integers are LEB128 varints (signed ones zigzagged), floats their IEEE bits, texts a length and bytes.
inline constexpr char kMagic[8] = {'L', 'S', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr uint16_t kFormatVersion = 1;
inline constexpr size_t kHeaderSize = 8 + 2 + 4;
inline constexpr size_t kTrailerSize = 4;
inline constexpr size_t kMaxText = 1 << 16;
inline constexpr size_t kMaxBody = size_t(1) << 30;
inline constexpr long kMaxFrames = 1L << 31;

} // namespace eng::replayformat
