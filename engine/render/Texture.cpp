/*
 * Keeps a picture's pixels on the CPU in one of three forms: plain RGBA, run-length coded words,
 * or one coverage byte a pixel. Pixels enter through create, which tries to pack them at once, or
 * createCoverage; image() and editImage() turn them back into plain RGBA, while forEachBand
 * streams each form without changing it. The width and height in image_ hold for all three. An
 * edit must be followed by markChanged, or occupancy() keeps answering from its cached grid.
 */
#include "engine/render/Texture.h"

#include "engine/render/GpuResources.h"

#include <algorithm>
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
        // A A B B B B becomes the words 2, A, A, kRun | 4, B: the pair joins a literal chunk, the
        // four become a run, which also closes that chunk.
        if (run >= kMinRun) {
            out.push_back(kRun | uint32_t(run));
            out.push_back(p);
            literalHead = SIZE_MAX;
            i += run;
        } else {
            // A count above kMaxCount would spill into the kRun bit, so a new chunk starts first.
            // literalHead is an index because push_back may move the words.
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

// Reads packed pixels in order, any number at a time.
struct Unpacker {
    // Held by reference, so the words must stay put while reading; the fields below carry a
    // half-read chunk over to the next call.
    const std::vector<uint32_t>& packed;
    size_t next = 0; // the next word to read
    size_t left = 0; // pixels left in the current chunk
    bool run = false;
    uint32_t pixel = 0; // a run's pixel

    void read(uint8_t* dst, size_t count) {
        while (count > 0) {
            if (left == 0) {
                if (next >= packed.size()) { // damaged: the rest stays as it is
                    return;
                }
                const uint32_t head = packed[next++];
                left = head & kMaxCount;
                run = (head & kRun) != 0;
                if (run) pixel = next < packed.size() ? packed[next++] : 0;
                continue;
            }
            const size_t k = std::min(left, count);
            if (run) {
                for (size_t j = 0; j < k; ++j)
                    std::memcpy(dst + j * 4, &pixel, 4);
            } else {
                // Words cut short are not read past their end; the missing pixels still count as
                // read and dst keeps what it held there.
                const size_t avail = std::min(k, packed.size() - next);
                std::memcpy(dst, packed.data() + next, avail * 4);
                next += avail;
            }
            dst += k * 4;
            left -= k;
            count -= k;
        }
    }
};

// Spreads coverage bytes over all four channels, as a glyph page shows them.
void expandCoverage(const uint8_t* coverage, size_t count, uint8_t* rgba) {
    for (size_t i = 0; i < count; ++i)
        std::memset(rgba + i * 4, coverage[i], 4);
}

} // namespace

Texture::Texture(const Texture& o)
    : wrap(o.wrap), filter(o.filter), mipmaps(o.mipmaps), image_(o.image_), packed_(o.packed_),
      coverage_(o.coverage_), format_(o.format_), name_(o.name_) {
    if (format_ == Format::Coverage) std::vector<uint8_t>().swap(image_.rgba); // the read copy stays behind
}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    wrap = o.wrap;
    filter = o.filter;
    mipmaps = o.mipmaps;
    image_ = o.image_;
    packed_ = o.packed_;
    coverage_ = o.coverage_;
    format_ = o.format_;
    if (format_ == Format::Coverage) std::vector<uint8_t>().swap(image_.rgba);
    name_ = o.name_;
    // Counts on from its own revision: taking over o's could land on the number already uploaded
    // or cached here and hide the new pixels.
    ++revision_;
    return *this;
}

Texture::~Texture() { GpuResources::releaseTexture(glId, glGeneration); }

void Texture::releaseGpuCopy() {
    GpuResources::releaseTexture(glId, glGeneration);
    glId = glGeneration = 0;
    uploadedRevision = 0;
    gpuBytes = 0;
}

std::shared_ptr<Texture> Texture::create(Image image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image_ = std::move(image);
    t->name_ = std::move(name);
    t->packPixels(); // many pictures wait long before they are first shown, some never are
    return t;
}

std::shared_ptr<Texture> Texture::createCoverage(int width, int height, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image_.width = std::max(width, 0);
    t->image_.height = std::max(height, 0);
    t->coverage_.assign(size_t(t->image_.width) * size_t(t->image_.height), 0);
    t->format_ = Format::Coverage;
    t->name_ = std::move(name);
    return t;
}

const Image& Texture::image() const {
    // The size doubles as the flag for a present read copy: editCoverage empties it, so the next
    // call expands again.
    if (format_ == Format::Coverage && image_.rgba.size() != coverage_.size() * 4) {
        image_.rgba.resize(coverage_.size() * 4);
        expandCoverage(coverage_.data(), coverage_.size(), image_.rgba.data());
    }
    unpack();
    return image_;
}

Image& Texture::editImage() {
    if (format_ == Format::Coverage) {
        // Expands while the coverage bytes are still there; dropping them first would lose the
        // picture.
        image();
        std::vector<uint8_t>().swap(coverage_);
        format_ = Format::Rgba;
    }
    unpack();
    return image_;
}

uint8_t* Texture::editCoverage() {
    if (format_ != Format::Coverage) return nullptr;
    std::vector<uint8_t>().swap(image_.rgba); // the read copy would go stale
    return coverage_.data();
}

bool Texture::packPixels() {
    if (format_ == Format::Coverage) return false;
    // rgba is empty while packed, so the size test below would answer false for a packed picture.
    if (!packed_.empty()) return true;
    // 90 x 90 pixels are 32400 bytes and stay plain, 96 x 96 are 36864 and go on. The size must
    // match exactly, since unpack() rebuilds the buffer from width and height.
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
    Unpacker{packed_}.read(image_.rgba.data(), image_.rgba.size() / 4);
    // Comes last, as the Unpacker reads from packed_; an empty packed_ is also what marks the
    // picture as unpacked.
    std::vector<uint32_t>().swap(packed_);
}

void Texture::forEachBand(int maxRows, const std::function<void(int, int, const uint8_t*)>& band) const {
    const int w = image_.width, h = image_.height;
    if (w <= 0 || h <= 0) return;
    if (format_ == Format::Coverage) {
        // At least one row a band, or the loop would not advance; 100 rows with maxRows 64 give
        // bands (0, 64) and (64, 36).
        maxRows = std::clamp(maxRows, 1, h);
        std::vector<uint8_t> rows(size_t(w) * size_t(maxRows) * 4);
        for (int y = 0; y < h; y += maxRows) {
            const int n = std::min(maxRows, h - y);
            // The same buffer serves each band in turn, so the callback must use or copy the rows
            // before it returns.
            expandCoverage(coverage_.data() + size_t(y) * size_t(w), size_t(w) * size_t(n), rows.data());
            band(y, n, rows.data());
        }
        return;
    }
    if (packed_.empty()) {
        // Too few bytes means no call at all, which occupancy() notices by counting rows.
        if (image_.rgba.size() >= size_t(w) * size_t(h) * 4) band(0, h, image_.rgba.data());
        return;
    }
    maxRows = std::clamp(maxRows, 1, h);
    std::vector<uint8_t> rows(size_t(w) * size_t(maxRows) * 4, 0);
    // One reader for the whole picture, since a run may cross from one band into the next. The
    // callback must not call image() or editImage() on this texture, which would empty packed_
    // under the reader.
    Unpacker in{packed_};
    for (int y = 0; y < h; y += maxRows) {
        const int n = std::min(maxRows, h - y);
        in.read(rows.data(), size_t(w) * size_t(n));
        band(y, n, rows.data());
    }
}

const Texture::Occupancy& Texture::occupancy() const {
    if (occupancyRevision_ == revision_) return occupancy_;
    // Set first, so the early returns below are cached too.
    occupancyRevision_ = revision_;
    Occupancy& o = occupancy_;
    o = Occupancy{};
    const int w = image_.width, h = image_.height;
    if (w <= 0 || h <= 0) return o;
    // 100 texels give 25 cells of 4, 1024 give 32 cells of 32, and 2 still give one cell.
    o.cellsX = std::clamp(w / kOccupancyMinTexels, 1, kOccupancyCells);
    o.cellsY = std::clamp(h / kOccupancyMinTexels, 1, kOccupancyCells);
    // Each column's cell bit, worked out once: 10 texels in 2 cells give bit 0 for x 0 to 4 and
    // bit 1 for 5 to 9.
    std::vector<uint32_t> columnBit(size_t(w), 0);
    for (int c = 0; c < o.cellsX; ++c)
        for (int x = Occupancy::cellStart(c, o.cellsX, w); x < Occupancy::cellStart(c + 1, o.cellsX, w); ++x)
            columnBit[size_t(x)] = 1u << c;
    auto fillAll = [&o] { // what is sampled is unknown, so nothing counts as empty
        // Shifting a 32-bit value by 32 is undefined, so a full row of 32 cells has its own case.
        const uint32_t all = o.cellsX == 32 ? ~0u : (1u << o.cellsX) - 1u;
        std::fill(std::begin(o.alpha), std::end(o.alpha), all);
        std::fill(std::begin(o.red), std::end(o.red), all);
    };
    // Only moves forward, so rows must reach addRow from 0 up, as both paths below deliver them.
    int cellY = 0;
    auto addRow = [&](int y, uint32_t alphaBits, uint32_t redBits) {
        while (Occupancy::cellStart(cellY + 1, o.cellsY, h) <= y)
            ++cellY;
        o.alpha[cellY] |= alphaBits;
        o.red[cellY] |= redBits;
    };
    if (format_ == Format::Coverage) { // one byte, sampled in all four channels
        if (coverage_.size() < size_t(w) * size_t(h)) {
            fillAll();
            return o;
        }
        for (int y = 0; y < h; ++y) {
            const uint8_t* p = coverage_.data() + size_t(y) * size_t(w);
            uint32_t bits = 0;
            for (int x = 0; x < w; ++x)
                if (p[x]) bits |= columnBit[size_t(x)];
            addRow(y, bits, bits);
        }
        return o;
    }
    int seen = 0;
    forEachBand(64, [&](int y0, int rows, const uint8_t* rgba) {
        seen += rows;
        for (int r = 0; r < rows; ++r) {
            const uint8_t* p = rgba + size_t(r) * size_t(w) * 4;
            uint32_t alphaBits = 0, redBits = 0;
            for (int x = 0; x < w; ++x, p += 4) {
                if (p[3]) alphaBits |= columnBit[size_t(x)];
                if (p[0]) redBits |= columnBit[size_t(x)];
            }
            addRow(y0 + r, alphaBits, redBits);
        }
    });
    if (seen < h) fillAll(); // pixels missing
    return o;
}

} // namespace eng
