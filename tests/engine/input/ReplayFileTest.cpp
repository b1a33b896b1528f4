// The replay file: what the writer puts down the reader gives back, and the reader refuses whatever is
// damaged, truncated, from another version or not a replay at all, saying why.
#include "engine/core/Crc32.h"
#include "engine/input/Key.h"
#include "engine/input/ReplayFormat.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using eng::InputEvent;
using eng::Replay;
using eng::ReplayReader;
using eng::ReplayWriter;

namespace {

// Builds an event in one expression. What id and code hold depends on the type: a Key event has
// its key in id, a PadButton has the pad in id and the button in code, and ScreenSize has width
// and height there. Fields left out stay at zero or empty, so they compare equal after reading
// back.
InputEvent ev(InputEvent::Type t, int32_t id = 0, int32_t code = 0, bool flag = false, float value = 0,
              eng::Vec2 a = eng::Vec2(0), eng::Vec2 b = eng::Vec2(0), eng::Name name = {}) {
    InputEvent e;
    e.type = t;
    e.id = id;
    e.code = code;
    e.flag = flag;
    e.value = value;
    e.a = a;
    e.b = b;
    e.name = name;
    return e;
}

// A run with one event of every kind, extreme numbers included.
Replay sample() {
    using T = InputEvent::Type;
    Replay r;
    r.version = "0.1";
    // The largest unsigned and, below, the smallest signed 64-bit number: an encoding that is too
    // narrow or mixes up the sign would change them.
    r.seed = std::numeric_limits<uint64_t>::max();
    r.settings = {{"level", 3}, {"rifle", 2}, {"state_hash", std::numeric_limits<int64_t>::min()}};
    r.scene = "_Gameplay";
    r.width = 1280;
    r.height = 720;
    r.store = {{"Coins", false, 1500, {}}, {"Music", true, 0, "Off"}, {"TotalScore", false, -7, {}}};
    r.frames = 400;
    // Only changes of frame length are listed. Frame 90 alone is longer, so 91 has to set the
    // usual length again.
    r.lengths = {{1, 1.f / 60.f}, {90, 0.0213f}, {91, 1.f / 60.f}};
    // Events stand in frame order and may share a frame. The last one falls on frame 400, the
    // final frame of the run, which is still allowed.
    r.events = {
        {1, ev(T::Key, int32_t(eng::Key::LeftShift), 0, true)},
        {1, ev(T::MouseMove, 0, 0, false, 0, {640.5f, 360.f}, {-3.f, 1.25f})},
        {2, ev(T::Wheel, 0, 0, false, -1.5f)},
        {3, ev(T::PadAdded, -4)},
        {3, ev(T::PadButton, -4, 14, true)},
        {3, ev(T::PadAxis, -4, 5, false, -1.f)},
        {4, ev(T::PadRemoved, -4)},
        {10, ev(T::FingerDown, 9, 0, false, 0, {1.f, 2.f})},
        {11, ev(T::FingerMove, 9, 0, false, 0, {3.f, 4.f})},
        {12, ev(T::FingerUp, 9, 0, true)},
        {12, ev(T::ReleaseAll)},
        {200, ev(T::ScriptedButton, 0, 0, true, 0, {}, {}, "Fire1")},
        {201, ev(T::AxisOverride, 0, 0, false, 0.25f, {}, {}, "Mouse X")},
        {202, ev(T::ClearAxisOverride, 0, 0, false, 0, {}, {}, "Mouse X")},
        {300, ev(T::ClearScripted)},
        {400, ev(T::ScreenSize, 800, 600)},
    };
    return r;
}

// A file around `body` with a correct header and checksum, as a damaged but well-sealed file would be.
std::string sealed(const std::string& body, uint16_t format = eng::replayformat::kFormatVersion) {
    // The layout is 8 bytes of magic, 2 of format, 4 of body length, the body and 4 of checksum,
    // with numbers written low byte first.
    std::string f(eng::replayformat::kMagic, 8);
    f.push_back(char(format & 0xFF));
    f.push_back(char(format >> 8));
    for (int i = 0; i < 4; ++i)
        f.push_back(char((body.size() >> (8 * i)) & 0xFF));
    f += body;
    // The checksum covers the header and the body, so it has to be computed before its own bytes
    // are added.
    const uint32_t c = eng::crc32(f.data(), f.size());
    for (int i = 0; i < 4; ++i)
        f.push_back(char((c >> (8 * i)) & 0xFF));
    return f;
}

// The header takes 8 + 2 + 4 = 14 bytes and the checksum 4 more, so a file of 100 bytes has a body
// of 82. The file must hold at least those 18 bytes.
std::string bodyOf(const std::string& file) { return file.substr(14, file.size() - 18); }

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay r = sample();
    std::string why;
    auto back = ReplayReader::decode(ReplayWriter::encode(r), "0.1", why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, r);
    EXPECT_EQ(back->setting("rifle"), 2);
    EXPECT_EQ(back->setting("missing", -1), -1);
    // Frame lengths hold from their frame until the next change.
    EXPECT_EQ(back->secondsOf(89), 1.f / 60.f);
    EXPECT_EQ(back->secondsOf(90), 0.0213f);
    EXPECT_EQ(back->secondsOf(400), 1.f / 60.f);
}

// With no events, settings or frame lengths, the lists are written with zero entries and must
// still read back equal.
TEST(ReplayFile, AnEmptyRunReadsBack) {
    Replay r;
    r.version = "0.1";
    std::string why;
    auto back = ReplayReader::decode(ReplayWriter::encode(r), "", why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, r);
}

// One damaged file. The reader's reason must contain `says`, so a file refused for some other
// cause fails the test too.
struct Refusal {
    const char* what;
    std::string bytes;
    const char* says;
};

// Works on its own copy, so the good file can be reused for the next case. `at` must lie inside
// the string.
std::string withByte(std::string s, size_t at, char v) {
    s[at] = v;
    return s;
}

TEST(ReplayFile, DamagedTruncatedForeignAndEmptyFilesAreRefused) {
    const std::string good = ReplayWriter::encode(sample());
    const std::string body = bodyOf(good);
    // A body that starts like the sample's but whose event list is replaced by `events`.
    auto withEvents = [&](const std::string& events) {
        Replay r = sample();
        r.events.clear();
        std::string b = bodyOf(ReplayWriter::encode(r));
        // With no events the body ends in that one count byte. Taking it off lets `events` supply
        // its own count and entries, and sealing the result again gets it past the checksum to the
        // checks on the body.
        b.pop_back(); // the event count 0
        return sealed(b + events);
    };
    // Strings with escapes are given an explicit length because some hold zero bytes, where a
    // plain C string would end. Flipping bits with ^ makes sure the byte really changes. Bytes 12
    // and 13 are the high end of the body length, so setting them claims a huge body. The unknown
    // type 0x63 is the 99 named in its message.
    const std::vector<Refusal> cases = {
        {"empty", "", "empty"},
        {"other bytes", "PK\x03\x04 a zip file, not a replay", "not a replay file"},
        {"half a magic", good.substr(0, 5), "truncated"},
        {"header cut", good.substr(0, 11), "truncated"},
        {"body cut", good.substr(0, good.size() / 2), "truncated"},
        {"checksum cut", good.substr(0, good.size() - 1), "truncated"},
        {"bytes after the end", good + "x", "damaged"},
        {"a flipped body byte", withByte(good, good.size() / 2, char(good[good.size() / 2] ^ 0x10)),
         "checksum"},
        {"a flipped checksum byte", withByte(good, good.size() - 2, char(good[good.size() - 2] ^ 1)),
         "checksum"},
        {"other format version", sealed(body, 2), "format 2"},
        {"huge body length", withByte(withByte(good, 13, '\x7f'), 12, '\xff'), "claims a body"},
        {"unknown event type", withEvents(std::string("\x01\x01\x63", 3)), "event type 99"},
        {"key out of range", withEvents(std::string("\x01\x01\x01\xd0\x0f\x01", 6)), "key"},
        {"event beyond the run", withEvents(std::string("\x01\x91\x03\x0b", 4)), "beyond"},
        {"count beyond the bytes", withEvents(std::string("\xff\xff\x03", 3)), "more than the file holds"},
        {"not-a-number wheel", withEvents(std::string("\x01\x01\x03\x00\x00\xc0\x7f", 7)),
         "not a finite number"},
        {"name not in the table", withEvents(std::string("\x01\x01\x0c\x05\x01", 5)), "name 5"},
        {"events cut inside the body", withEvents(std::string("\x01\x01\x01\x02", 4)), "ends in the middle"},
    };
    for (const Refusal& c : cases) {
        // A fresh string for each case, so a reason left by the case before can't match.
        std::string why;
        // The version asked for is the sample's own, so no case is refused merely for its version.
        EXPECT_FALSE(ReplayReader::decode(c.bytes, "0.1", why)) << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    }
}

TEST(ReplayFile, AReplayOfAnotherGameVersionIsRefusedByName) {
    std::string why;
    EXPECT_FALSE(ReplayReader::decode(ReplayWriter::encode(sample()), "0.2", why));
    // The whole sentence is compared, so both versions must be named, each in its right place.
    EXPECT_EQ(why, "it was recorded by version 0.1; this is version 0.2");
}

TEST(ReplayFile, FilesAreWrittenWholeAndReadBack) {
    // The process id in the folder's name keeps test runs that go on at the same time out of each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("replayfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "run.lsr").string();
    std::string why;
    ASSERT_TRUE(ReplayWriter::writeFile(sample(), path, why)) << why;
    // After a successful write no temporary file may remain beside the real one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto back = ReplayReader::readFile(path, "0.1", why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, sample());

    // A missing file and a folder given as the file are both refused, each with its own reason.
    EXPECT_FALSE(ReplayReader::readFile((dir / "none.lsr").string(), "0.1", why));
    EXPECT_NE(why.find("can't be opened"), std::string::npos) << why;
    EXPECT_FALSE(ReplayReader::readFile(dir.string(), "0.1", why));
    EXPECT_NE(why.find("folder"), std::string::npos) << why;
    // A folder that isn't there can't take the file, and nothing is left behind.
    EXPECT_FALSE(ReplayWriter::writeFile(sample(), (dir / "no" / "run.lsr").string(), why));
    EXPECT_FALSE(why.empty());
    std::filesystem::remove_all(dir);
}

} // namespace
