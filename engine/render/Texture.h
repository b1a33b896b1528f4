#pragma once
#include "engine/render/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A picture the renderer can sample. The pixels stay on the CPU; the renderer uploads them to the GPU
/// when a GL context exists and re-uploads after `markChanged`. A large picture's pixels are kept packed
/// (run-length coded, lossless) while nobody needs them, and unpacked when read, edited or uploaded (again
/// after a lost context). A coverage picture keeps one byte a pixel instead, sampled as that byte in all four
/// channels.
class Texture {
  public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Linear, Nearest };
    /// How the CPU copy is kept: four bytes a pixel, or one coverage byte shown in r, g, b and a.
    enum class Format { Rgba, Coverage };

    Texture() = default;
    /// Copies take the pixels, never the GL object.
    Texture(const Texture& o);
    Texture& operator=(const Texture& o);
    ~Texture();

    static std::shared_ptr<Texture> create(Image image, std::string name = {});
    /// A coverage picture, all zero (glyph pages): one byte a pixel on the CPU and the GPU, never packed.
    static std::shared_ptr<Texture> createCoverage(int width, int height, std::string name = {});
    Format format() const { return format_; }

    /// The pixels, unpacked first if they were packed. A coverage picture is expanded to RGBA for this and
    /// keeps that copy until its next edit: meant for tests and tools, not for every frame.
    const Image& image() const;
    /// The pixels to change in place (call markChanged after). Turns a coverage picture into RGBA for good.
    Image& editImage();
    /// A coverage picture's bytes, width * height, row 0 at the bottom; empty for an RGBA one.
    const std::vector<uint8_t>& coverage() const { return coverage_; }
    /// The coverage bytes to change in place (call markChanged after); null for an RGBA picture.
    uint8_t* editCoverage();
    void markChanged() { ++revision_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    /// No pixels at all (packed pixels still count).
    bool empty() const { return image_.empty(); }
    const std::string& name() const { return name_; }

    /// Packs the pixels when that saves at least half of them and the picture is big enough to matter.
    /// True when they are packed afterwards; never for a coverage picture.
    bool packPixels();
    bool pixelsPacked() const { return !packed_.empty(); }
    /// Bytes the CPU copy takes now.
    size_t pixelBytes() const {
        return packed_.empty() ? image_.rgba.size() + coverage_.size() : packed_.size() * 4;
    }

    /// Calls `band(firstRow, rows, rgba)` over the picture from row 0 up: packed and coverage pixels in
    /// bands of at most `maxRows` rows (never expanded as a whole), unpacked ones in one go.
    void forEachBand(int maxRows, const std::function<void(int, int, const uint8_t*)>& band) const;

    /// The most cells an occupancy grid has a side, and the fewest texels a cell spans (where the picture
    /// has that many): filtering never reaches further than that from a sample, even from the first mip
    /// level.
    static constexpr int kOccupancyCells = 32, kOccupancyMinTexels = 4;
    /// A coarse map of where the picture's texels are above zero, for skipping the parts of a quad that blend
    /// nothing. Row y, bit x: cell (x, y) holds a texel whose alpha (or red) is above zero.
    struct Occupancy {
        int cellsX = 0, cellsY = 0; // 0 for a picture with no pixels
        uint32_t alpha[kOccupancyCells] = {};
        uint32_t red[kOccupancyCells] = {}; // for quads that take red as their alpha (glyph pages)
        /// The first texel of `cell` along an axis of `texels` cut into `cells`.
        static int cellStart(int cell, int cells, int texels) { return int(int64_t(cell) * texels / cells); }
    };
    /// The occupancy of the current pixels; worked out again after an edit (a new revision).
    const Occupancy& occupancy() const;

    /// Pictures smaller than this stay unpacked: the saving would not pay for the work. A 96 x 96 picture
    /// (the hit cards' animal zones, fifty of them) is past it.
    static constexpr size_t kPackMinBytes = 32 * 1024;

    Wrap wrap = Wrap::Repeat;
    Filter filter = Filter::Linear;
    bool mipmaps = true;

    // Renderer bookkeeping.
    uint32_t glId = 0;
    uint32_t glGeneration = 0; // GpuResources generation glId belongs to
    uint64_t uploadedRevision = 0;
    uint64_t uploadedFrame = 0;  // the renderer's frame count at that upload
    uint64_t packedRevision = 0; // the revision a pack was last tried for
    size_t gpuBytes = 0;         // what the last upload holds on the GPU, mipmaps included
    uint64_t revision() const { return revision_; }
    /// Lets the GPU's copy go (a picture kept for later that nothing draws for now); the next draw uploads it
    /// again from the pixels kept here.
    void releaseGpuCopy();

  private:
    void unpack() const;

    mutable Image image_;                  // width and height always; rgba empty while packed
    mutable std::vector<uint32_t> packed_; // run-length coded pixels, see Texture.cpp
    std::vector<uint8_t> coverage_;        // a coverage picture's pixels (image_.rgba is then a read copy)
    Format format_ = Format::Rgba;
    std::string name_;
    uint64_t revision_ = 1;
    mutable Occupancy occupancy_;
    mutable uint64_t occupancyRevision_ = 0; // the revision occupancy_ was worked out for, 0: none
};

} // namespace eng
