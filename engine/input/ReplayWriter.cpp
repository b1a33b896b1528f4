/*
 * Encodes a Replay into the layout ReplayReader decodes and puts it on disk. `encode` builds the
 * body first, since the header holds its size, then wraps it as magic, format, size, body and
 * checksum. `writeFile` encodes, writes a temporary file and renames it; `canWrite` tries the same
 * temporary name beforehand. Any change to the order or width of a field must be made in the
 * reader too.
 */
#include "engine/input/ReplayWriter.h"

#include "engine/core/Crc32.h"
#include "engine/input/ReplayFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace eng {
namespace {

using namespace replayformat;

// The writing side of the reader's `In`, appending to `bytes`. It checks no ranges: a value
// outside the reader's limits is written as it is and refused on reading.
class Out {
  public:
    std::string bytes;

    void u8(uint8_t v) { bytes.push_back(char(v)); }
    void fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            u8(uint8_t(v >> (8 * i)));
    }
    // 300 becomes AC 02: the low seven bits with the high bit set, then 300 >> 7 = 2.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            u8(uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(uint8_t(v));
    }
    // Moves the sign into the lowest bit so small negatives stay short: -1 becomes 1, 1 becomes 2,
    // -2 becomes 3. `v >> 63` is all ones for a negative number and flips the other bits.
    void zigzag(int64_t v) { varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void f32(float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        fixed(b, 4);
    }
    void text(const std::string& s) {
        varint(s.size());
        bytes += s;
    }
};

// `names` maps a Name's id to its place in the name table. `at` throws for an id that isn't there,
// so each type that looks up a name here must also be listed in `usesName`.
void event(Out& o, const InputEvent& e, const std::map<uint32_t, size_t>& names) {
    using T = InputEvent::Type;
    o.u8(uint8_t(e.type));
    switch (e.type) {
    case T::Key:
        o.zigzag(e.id);
        o.u8(e.flag);
        break;
    case T::MouseMove:
        o.f32(e.a.x);
        o.f32(e.a.y);
        o.f32(e.b.x);
        o.f32(e.b.y);
        break;
    case T::Wheel:
        o.f32(e.value);
        break;
    case T::PadAdded:
    case T::PadRemoved:
        o.zigzag(e.id);
        break;
    case T::PadButton:
        o.zigzag(e.id);
        // Through uint32_t, so a negative code wouldn't be sign-extended to a ten-byte varint.
        o.varint(uint32_t(e.code));
        o.u8(e.flag);
        break;
    case T::PadAxis:
        o.zigzag(e.id);
        o.varint(uint32_t(e.code));
        o.f32(e.value);
        break;
    case T::FingerDown:
    case T::FingerMove:
        o.zigzag(e.id);
        o.f32(e.a.x);
        o.f32(e.a.y);
        break;
    case T::FingerUp:
        o.zigzag(e.id);
        o.u8(e.flag);
        break;
    case T::ReleaseAll:
    case T::ClearScripted:
        break;
    case T::ScriptedButton:
        o.varint(names.at(e.name.id()));
        o.u8(e.flag);
        break;
    case T::AxisOverride:
        o.varint(names.at(e.name.id()));
        o.f32(e.value);
        break;
    case T::ClearAxisOverride:
        o.varint(names.at(e.name.id()));
        break;
    case T::ScreenSize:
        o.zigzag(e.id);
        o.zigzag(e.code);
        break;
    }
}

bool usesName(InputEvent::Type t) {
    using T = InputEvent::Type;
    return t == T::ScriptedButton || t == T::AxisOverride || t == T::ClearAxisOverride;
}

} // namespace

std::string ReplayWriter::encode(const Replay& r) {
    Out body;
    body.text(r.version);
    body.fixed(r.seed, 8);
    body.varint(r.settings.size());
    for (const auto& [name, value] : r.settings) {
        body.text(name);
        body.zigzag(value);
    }
    body.text(r.scene);
    body.zigzag(r.width);
    body.zigzag(r.height);
    body.varint(r.store.size());
    for (const StoredValue& v : r.store) {
        body.u8(v.text ? 1 : 0);
        body.text(v.key);
        if (v.text)
            body.text(v.str);
        else
            body.zigzag(v.number);
    }
    // Names once, in order of first use; events refer to them by index.
    std::map<uint32_t, size_t> index;
    std::vector<Name> names;
    // `emplace` leaves a known id alone and reports false, so only new names are added, each with
    // the table's current size as its index. Events using "Fire1", "Jump", "Fire1" give the table
    // Fire1 = 0, Jump = 1.
    for (const TimedInputEvent& t : r.events)
        if (usesName(t.event.type) && index.emplace(t.event.name.id(), names.size()).second)
            names.push_back(t.event.name);
    body.varint(names.size());
    for (Name n : names)
        body.text(n.str());
    body.varint(uint64_t(r.frames));
    body.varint(r.lengths.size());
    for (const FrameLength& l : r.lengths) {
        body.varint(uint64_t(l.frame));
        body.f32(l.seconds);
    }
    body.varint(r.events.size());
    // Frames are stored as distances: 5, 5, 7 becomes 5, 0, 2. Events must be in frame order, as a
    // step back would turn into a huge unsigned number that the reader refuses.
    long last = 0;
    for (const TimedInputEvent& t : r.events) {
        body.varint(uint64_t(t.frame - last));
        last = t.frame;
        event(body, t.event, index);
    }

    Out file;
    file.bytes.append(kMagic, sizeof kMagic);
    file.fixed(kFormatVersion, 2);
    file.fixed(body.bytes.size(), 4);
    file.bytes += body.bytes;
    // The checksum is computed before `fixed` appends it, so it covers the header and the body but
    // not itself.
    file.fixed(crc32(file.bytes.data(), file.bytes.size()), 4);
    return file.bytes;
}

bool ReplayWriter::writeFile(const Replay& replay, const std::string& path, std::string& error) {
    const std::string bytes = encode(replay);
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (!ok) error = std::strerror(errno);
    // Closing flushes what is still buffered, so a full disk may show only here. The file is
    // closed even after a failed write, whose error is kept.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    // Renamed only after a complete write and close, so until then an older file at `path` stays
    // as it was.
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

} // namespace eng

namespace eng {

// Tries the temporary name so that a file already at `path` isn't touched. It shows that the file
// can be created there, not that there is room for a replay.
bool ReplayWriter::canWrite(const std::string& path, std::string& error) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    std::remove(tmp.c_str());
    return true;
}

} // namespace eng
