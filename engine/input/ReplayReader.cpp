/*
 * Turns the bytes of a replay file back into a Replay and stops at the first thing that doesn't
 * fit. `readFile` loads the bytes and passes them to `decode`, which checks the envelope from the
 * outside in (magic, format, body size, total length, checksum) before `readBody` walks the body.
 * `readBody` and `readEvent` pull their fields from one shared `In` cursor, whose position and
 * sticky error are the state between them. Fields carry no tags, so they must be read in exactly
 * the order ReplayWriter::encode writes them.
 */
#include "engine/input/ReplayReader.h"

#include "engine/core/Crc32.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/ReplayFormat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <limits>

namespace eng {
namespace {

using namespace replayformat;

// A cursor over untrusted bytes. The first failure sticks: later reads return zeros and `error` keeps
// the first reason.
class In {
  public:
    // Keeps a view, not a copy, so the bytes must outlive the cursor.
    explicit In(std::string_view b) : b_(b) {}

    // A non-empty `error` is the failure state itself, so every reason passed to `fail` must have
    // some text.
    bool ok() const { return error.empty(); }
    size_t left() const { return b_.size() - pos_; }
    // Returns false so that a bool function can write `return in.fail(...)`; readers of other
    // types use the comma operator to return their zero value.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    uint8_t u8() {
        if (!ok()) return 0;
        if (pos_ >= b_.size()) return fail("it ends in the middle of a record"), 0;
        return uint8_t(b_[pos_++]);
    }
    // Low byte first: with n = 2 the bytes 34 12 give 0x1234. `n` may be at most 8, the width of
    // the result.
    uint64_t fixed(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(u8()) << (8 * i);
        return v;
    }
    // Seven bits per byte, lowest group first, with the high bit set on every byte but the last.
    // AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = u8();
            if (!ok()) return 0;
            // Nine bytes fill 63 bits, so the tenth has room for one more; anything above 1, a
            // continuation bit included, would overflow 64 bits.
            if (shift == 63 && b > 1) return fail("a number is too large"), 0;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail("a number is too large"), 0;
    }
    // Undoes the writer's folding of signs into the lowest bit: 0, 1, 2, 3 become 0, -1, 1, -2.
    // For u = 3 that is 1 ^ -1 = -2.
    int64_t zigzag() {
        uint64_t u = varint();
        return int64_t(u >> 1) ^ -int64_t(u & 1);
    }
    // A varint that must lie in [lo, hi].
    int64_t bounded(int64_t lo, int64_t hi, const char* what) {
        int64_t v = zigzag();
        if (ok() && (v < lo || v > hi)) fail(fmt::format("{} {} is out of range", what, v));
        // A failure yields `lo`, not the value read, so a caller's narrowing cast still gets a
        // number in range.
        return ok() ? v : lo;
    }
    // `minBytesEach` is the smallest encoding one item can have. With 10 bytes left and 3 per
    // item, a count of 3 passes and 4 is refused. Dividing what is left, instead of multiplying
    // `n`, can't overflow. A failure returns 0, so the caller's loop doesn't run.
    uint64_t count(size_t minBytesEach, const char* what) {
        uint64_t n = varint();
        // Each item takes at least a byte, so a count beyond what is left is a lie: refuse it before
        // allocating.
        if (ok() && n > left() / std::max<size_t>(1, minBytesEach))
            fail(fmt::format("the {} count {} is more than the file holds", what, n));
        return ok() ? n : 0;
    }
    // Infinities and NaN are refused here, so no float in a decoded replay needs that check again.
    float f32(const char* what) {
        uint32_t bits = uint32_t(fixed(4));
        float f;
        std::memcpy(&f, &bits, 4);
        if (ok() && !std::isfinite(f)) fail(fmt::format("{} is not a finite number", what));
        return ok() ? f : 0.f;
    }
    std::string text(size_t max, const char* what) {
        uint64_t n = varint();
        if (!ok()) return {};
        if (n > max)
            return fail(fmt::format("{} is {} bytes long (at most {})", what, n, max)), std::string();
        // Compared with what is left, not as `pos_ + n`, so a huge length can't wrap. The cursor
        // moves only once the whole text is known to be there.
        if (n > left()) return fail("it ends in the middle of a text"), std::string();
        std::string s(b_.substr(pos_, size_t(n)));
        pos_ += size_t(n);
        return s;
    }
    bool flag(const char* what) {
        uint8_t v = u8();
        if (ok() && v > 1) fail(fmt::format("{} is {}, not 0 or 1", what, v));
        return v == 1;
    }

    std::string error;

  private:
    std::string_view b_;
    // Never passes `b_.size()`, which keeps the subtraction in `left` from wrapping.
    size_t pos_ = 0;
};

// Reads one event: a type byte, then the fields that type has, in the order `event` in
// ReplayWriter.cpp writes them. A new type needs a case in both.
bool readEvent(In& in, InputEvent& e, const std::vector<Name>& names) {
    using T = InputEvent::Type;
    const uint8_t type = in.u8();
    if (!in.ok()) return false;
    // Checked as a plain number before the cast, so the switch below only meets types up to
    // `kLastType`.
    if (type < 1 || type > InputEvent::kLastType)
        return in.fail(fmt::format("event type {} is unknown", type));
    // Fields the type doesn't use keep their defaults instead of values from an earlier event.
    e = InputEvent{};
    e.type = T(type);
    // Turns an index into the name table back into a Name. The bound is checked before the
    // subscript, and a failed read gives an empty Name.
    auto nameRef = [&] {
        uint64_t i = in.varint();
        if (in.ok() && i >= names.size()) in.fail(fmt::format("name {} is not in the name table", i));
        return in.ok() ? names[size_t(i)] : Name();
    };
    constexpr int64_t kIdMax = std::numeric_limits<int32_t>::max(),
                      kIdMin = std::numeric_limits<int32_t>::min();
    switch (e.type) {
    case T::Key:
        e.id = int32_t(in.bounded(1, kKeyCount - 1, "key"));
        e.flag = in.flag("a key's state");
        break;
    case T::MouseMove:
        e.a.x = in.f32("the mouse position");
        e.a.y = in.f32("the mouse position");
        e.b.x = in.f32("the mouse movement");
        e.b.y = in.f32("the mouse movement");
        break;
    case T::Wheel:
        e.value = in.f32("the wheel");
        break;
    case T::PadAdded:
    case T::PadRemoved:
        e.id = int32_t(in.bounded(kIdMin, kIdMax, "gamepad"));
        break;
    case T::PadButton:
        e.id = int32_t(in.bounded(kIdMin, kIdMax, "gamepad"));
        e.code = int32_t(in.varint());
        if (in.ok() && (e.code < 0 || e.code >= kGamepadButtonCount))
            in.fail("a gamepad button is out of range");
        e.flag = in.flag("a gamepad button's state");
        break;
    case T::PadAxis:
        e.id = int32_t(in.bounded(kIdMin, kIdMax, "gamepad"));
        e.code = int32_t(in.varint());
        if (in.ok() && (e.code < 0 || e.code >= 6)) in.fail("a gamepad axis is out of range");
        e.value = in.f32("a gamepad axis");
        break;
    case T::FingerDown:
    case T::FingerMove:
        e.id = int32_t(in.bounded(kIdMin, kIdMax, "finger"));
        e.a.x = in.f32("a finger position");
        e.a.y = in.f32("a finger position");
        break;
    case T::FingerUp:
        e.id = int32_t(in.bounded(kIdMin, kIdMax, "finger"));
        e.flag = in.flag("a finger's cancel flag");
        break;
    // These are the type byte alone.
    case T::ReleaseAll:
    case T::ClearScripted:
        break;
    case T::ScriptedButton:
        e.name = nameRef();
        e.flag = in.flag("a button's state");
        break;
    case T::AxisOverride:
        e.name = nameRef();
        e.value = in.f32("an axis value");
        break;
    case T::ClearAxisOverride:
        e.name = nameRef();
        break;
    case T::ScreenSize:
        e.id = int32_t(in.bounded(1, 16384, "screen width"));
        e.code = int32_t(in.bounded(1, 16384, "screen height"));
        break;
    }
    // One check covers all the reads above, since the first failure sticks.
    return in.ok();
}

bool readBody(In& in, Replay& r) {
    r.version = in.text(64, "the version");
    r.seed = in.fixed(8);
    // An entry takes at least 2 bytes: the length of an empty name and a one-byte number. The
    // counts below get their minimum the same way, such as 5 for a frame length (a one-byte frame
    // and a four-byte float).
    for (uint64_t i = 0, n = in.count(2, "setting"); i < n && in.ok(); ++i) {
        // Read in its own statement because the order in which call arguments are evaluated isn't
        // fixed, and the name comes first in the file.
        std::string name = in.text(256, "a setting's name");
        r.settings.emplace_back(std::move(name), in.zigzag());
    }
    r.scene = in.text(256, "the scene name");
    r.width = int32_t(in.bounded(0, 16384, "screen width"));
    r.height = int32_t(in.bounded(0, 16384, "screen height"));
    for (uint64_t i = 0, n = in.count(3, "store value"); i < n && in.ok(); ++i) {
        StoredValue v;
        // The flag decides whether a text or a number follows the key.
        v.text = in.flag("a store value's kind");
        v.key = in.text(1024, "a store key");
        if (in.ok() && v.key.empty()) in.fail("a store key is empty");
        if (v.text)
            v.str = in.text(kMaxText, "a store text");
        else
            v.number = int32_t(in.bounded(std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max(), "a store number"));
        r.store.push_back(std::move(v));
    }
    // Must be complete before the events, which refer to it by index.
    std::vector<Name> names;
    for (uint64_t i = 0, n = in.count(1, "name"); i < n && in.ok(); ++i) {
        std::string s = in.text(256, "an input name");
        if (in.ok() && s.empty()) in.fail("an input name is empty");
        if (in.ok()) names.emplace_back(s);
    }
    const uint64_t frames = in.varint();
    // Bounded before the cast to long; the frame checks below then compare against this total.
    if (in.ok() && frames > uint64_t(kMaxFrames))
        in.fail(fmt::format("{} frames is more than a run can last", frames));
    r.frames = long(frames);
    long previous = 0;
    for (uint64_t i = 0, n = in.count(5, "frame length"); i < n && in.ok(); ++i) {
        const uint64_t f = in.varint();
        const float s = in.f32("a frame length");
        if (!in.ok()) break;
        // Frames count from 1 and must strictly rise: 3, 7 passes, 3, 7, 7 is refused. Testing
        // against `frames` first keeps the cast to long in range.
        if (f == 0 || f > frames || long(f) <= previous)
            return in.fail(fmt::format("frame length at frame {} is out of order", f));
        if (s < 0.f) return in.fail("a frame length is negative");
        previous = long(f);
        r.lengths.push_back({long(f), s});
    }
    // Events store the distance from the event before: steps 5, 0, 2 mean frames 5, 5, 7. A step
    // of 0 is another event in the same frame.
    long frame = 0;
    for (uint64_t i = 0, n = in.count(2, "event"); i < n && in.ok(); ++i) {
        const uint64_t step = in.varint();
        if (!in.ok()) break;
        // `step` is tested alone first, so a value near 2^64 can't wrap the sum back into range.
        if (step > frames || uint64_t(frame) + step > frames)
            return in.fail(fmt::format("an event lies beyond the run's {} frames", frames));
        frame += long(step);
        if (frame == 0) return in.fail("an event lies before the first frame");
        TimedInputEvent t;
        t.frame = frame;
        if (!readEvent(in, t.event, names)) break;
        r.events.push_back(t);
    }
    // The body must be used up exactly; leftover bytes mean its counts and its size disagree.
    if (in.ok() && in.left() != 0) in.fail(fmt::format("{} bytes follow the last event", in.left()));
    return in.ok();
}

} // namespace

std::optional<Replay> ReplayReader::decode(std::string_view bytes, std::string_view version,
                                           std::string& error) {
    error.clear();
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    // Compares as much of the magic as there is, so a file cut off inside it is reported as
    // truncated and one that differs as not a replay.
    const size_t magic = std::min(bytes.size(), sizeof kMagic);
    if (std::memcmp(bytes.data(), kMagic, magic) != 0) {
        error = "it is not a replay file";
        return std::nullopt;
    }
    if (bytes.size() < sizeof kMagic) {
        error = "it is truncated (the header is incomplete)";
        return std::nullopt;
    }
    if (bytes.size() < kHeaderSize) {
        error = "it is truncated (the header is incomplete)";
        return std::nullopt;
    }
    In head(bytes.substr(sizeof kMagic, kHeaderSize - sizeof kMagic));
    const auto format = uint16_t(head.fixed(2));
    const uint64_t bodySize = head.fixed(4);
    // Tested before the sizes and the checksum, so a file of another format is reported as such
    // and not as damaged.
    if (format != kFormatVersion) {
        error = fmt::format("it has replay format {}; this build reads format {}", format, kFormatVersion);
        return std::nullopt;
    }
    if (bodySize > kMaxBody) {
        error = fmt::format("it claims a body of {} bytes", bodySize);
        return std::nullopt;
    }
    const uint64_t whole = kHeaderSize + bodySize + kTrailerSize;
    if (bytes.size() < whole) {
        error = fmt::format("it is truncated ({} of {} bytes)", bytes.size(), whole);
        return std::nullopt;
    }
    if (bytes.size() > whole) {
        error = fmt::format("it is damaged ({} bytes follow its end)", bytes.size() - whole);
        return std::nullopt;
    }
    In tail(bytes.substr(size_t(kHeaderSize + bodySize)));
    // The checksum covers header and body, everything before the trailer, just as the writer
    // computes it.
    if (uint32_t(tail.fixed(4)) != crc32(bytes.data(), size_t(kHeaderSize + bodySize))) {
        error = "it is damaged (its checksum does not match)";
        return std::nullopt;
    }
    Replay r;
    In body(bytes.substr(kHeaderSize, size_t(bodySize)));
    if (!readBody(body, r)) {
        error = "it is damaged: " + body.error;
        return std::nullopt;
    }
    // The version lies inside the body, so it can only be compared once the body has been read.
    if (!version.empty() && r.version != version) {
        error = fmt::format("it was recorded by version {}; this is version {}", r.version, version);
        return std::nullopt;
    }
    return r;
}

std::optional<Replay> ReplayReader::readFile(const std::string& path, std::string_view version,
                                             std::string& error) {
    // With `ec` the test doesn't throw; a missing path counts as no folder and fails at the open
    // below. Folders are caught here because on some platforms a stream opens on them.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = fmt::format("it can't be opened ({})", std::strerror(errno));
        return std::nullopt;
    }
    // Read at most one byte past the largest file there can be, so a huge file can't exhaust memory.
    std::string bytes;
    char buf[65536];
    // The size is tested between chunks, so `bytes` can pass the limit by up to one buffer;
    // `decode` refuses anything that long.
    while (f && bytes.size() <= kHeaderSize + kMaxBody + kTrailerSize) {
        f.read(buf, sizeof buf);
        // The last read is usually short and sets the fail bit, but `gcount` still tells how much
        // of the buffer to keep.
        bytes.append(buf, size_t(f.gcount()));
    }
    // Only `bad` means a read error; `fail` is also set by an ordinary end of file.
    if (f.bad()) {
        error = "it can't be read";
        return std::nullopt;
    }
    return decode(bytes, version, error);
}

} // namespace eng
