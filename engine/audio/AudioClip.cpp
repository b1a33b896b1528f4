/*
 * Builds clips from raw samples or WAVE bytes and writes them back out as 16-bit PCM. Loading runs
 * from file to bytes to parseWav, which decodes the samples and finishes in fromInt16 or
 * fromFloat, so files pass the same channel and rate checks as generated sound. The format field
 * decides which of the two sample vectors is read, so it has to change together with them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

namespace {
constexpr int kMinRate = 1000, kMaxRate = 384000;

bool validShape(const std::string& name, int channels, int rate) {
    if (channels != 1 && channels != 2) {
        Log::errorf("Sound clip '{}': {} channels refused (mono or stereo only)", name, channels);
        return false;
    }
    if (rate < kMinRate || rate > kMaxRate) {
        Log::errorf("Sound clip '{}': sample rate {} refused", name, rate);
        return false;
    }
    return true;
}

// Built byte by byte, so it works at any alignment and on any host byte order; WAVE fields are
// little-endian.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void putTag(std::vector<uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i)
        o.push_back(uint8_t(t[i]));
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
} // namespace

int AudioClip::frames() const {
    // Samples are interleaved, so the count is divided by the channels; a leftover half frame
    // isn't counted (7 stereo samples give 3 frames).
    size_t n = format == Format::Float32 ? floats.size() : int16s.size();
    return channels > 0 ? int(n / size_t(channels)) : 0;
}

float AudioClip::length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.f; }

float AudioClip::sample(int frame, int channel) const {
    if (frame < 0 || frame >= frames() || channel < 0 || channel >= channels) return 0.f;
    size_t i = size_t(frame) * size_t(channels) + size_t(channel);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just under 1.
    return format == Format::Float32 ? floats[i] : float(int16s[i]) / 32768.f;
}

std::vector<int16_t> AudioClip::toInt16() const {
    if (format == Format::Int16) return int16s;
    std::vector<int16_t> out(floats.size());
    // Clamping comes first because the float vector is public and a value beyond 1 would overflow
    // 16 bits. The scale is 32767 both ways, so 1 gives 32767, -1 gives -32767, and 0.5 rounds to
    // 16384.
    for (size_t i = 0; i < floats.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(floats[i], -1.f, 1.f) * 32767.f));
    return out;
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate) {
    if (!validShape(name, channels, sampleRate)) return nullptr;
    // Drops a trailing partial frame, so 7 stereo samples become 6. The shape check has to run
    // before this, since zero channels would divide by zero.
    samples.resize(samples.size() - samples.size() % size_t(channels));
    int bad = 0;
    for (float& s : samples) {
        // Tested before clamping, because a NaN passes through clamp unchanged.
        if (!std::isfinite(s)) {
            s = 0.f;
            ++bad;
        } else {
            s = std::clamp(s, -1.f, 1.f);
        }
    }
    if (bad) Log::warningf("Sound clip '{}': {} non-finite samples silenced", name, bad);
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = channels;
    c->sampleRate = sampleRate;
    c->format = Format::Float32;
    c->floats = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromFloatAs16(std::string name, std::vector<float> samples,
                                                    int channels, int sampleRate) {
    auto c = fromFloat(std::move(name), std::move(samples), channels, sampleRate);
    if (!c) return nullptr;
    // Converts while the format still says Float32; once it said Int16, toInt16 would return the
    // still empty 16-bit vector.
    c->int16s = c->toInt16();
    c->floats = std::vector<float>(); // gives the memory back
    c->format = Format::Int16;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate) {
    if (!validShape(name, channels, sampleRate)) return nullptr;
    samples.resize(samples.size() - samples.size() % size_t(channels));
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = channels;
    c->sampleRate = sampleRate;
    c->format = Format::Int16;
    c->int16s = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::parseWav(std::string name, const std::vector<uint8_t>& b) {
    // Uses the name by reference, so it may only be called before the name is moved into the
    // finished clip.
    auto fail = [&](const char* why) {
        Log::errorf("Sound '{}' couldn't be read: {}", name, why);
        return std::shared_ptr<AudioClip>();
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks in whatever order they come and skips unknown ones. Decoding waits until
    // the walk is over, so the data may stand before its format. The loop condition guarantees a
    // full 8-byte chunk header, which also keeps the size subtraction below from wrapping.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint8_t* chunk = b.data() + at;
        size_t size = le32(chunk + 4);
        size_t body = at + 8;
        size_t avail = std::min(size, b.size() - body); // a truncated last chunk keeps what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk body.
            if (avail < 16) return fail("format chunk too short");
            tag = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            // The extensible form keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the body, hence the 26-byte minimum.
            if (tag == kExtensible && avail >= 26) tag = le16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only points into the caller's bytes, which outlive the decoding below. If there are
            // several data chunks, the last one wins.
            data = chunk + 8;
            dataSize = avail;
        }
        // Steps by the declared size, not the available one, so a truncated chunk ends the loop. A
        // 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!tag) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    if (tag != kPcm && tag != kFloat) return fail("compressed formats are not supported");
    if ((tag == kPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32) || (tag == kFloat && bits != 32))
        return fail("unsupported sample size");
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    const size_t bytesPer = bits / 8;
    // Whole samples only: 7 bytes of 16-bit data give 3 samples.
    const size_t count = dataSize / bytesPer;
    // 16-bit data stays as it is, which avoids a rounding trip through float and takes half the
    // memory.
    if (tag == kPcm && bits == 16) {
        std::vector<int16_t> s(count);
        for (size_t i = 0; i < count; ++i)
            s[i] = int16_t(le16(data + 2 * i));
        return fromInt16(std::move(name), std::move(s), channels, int(rate));
    }
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPer;
        if (tag == kFloat) {
            uint32_t u = le32(p);
            float f;
            std::memcpy(&f, &u, 4);
            s[i] = f;
        } else if (bits == 8) {
            // 8-bit WAVE samples are unsigned around 128, so 0 becomes -1, 128 becomes 0 and 255
            // about 0.992.
            s[i] = (float(p[0]) - 128.f) / 128.f;
        } else if (bits == 24) {
            // The three bytes go into the top of a 32-bit word so that the shift back down copies
            // the sign: bytes FF FF FF become FFFFFF00 and then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            s[i] = float(v) / 8388608.f;
        } else {
            // A double holds every 32-bit integer exactly, so rounding happens once, on the way to
            // float.
            s[i] = float(double(int32_t(le32(p))) / 2147483648.0);
        }
    }
    // Float files can hold NaN or values beyond the range; fromFloat cleans both.
    return fromFloat(std::move(name), std::move(s), channels, int(rate));
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::errorf("Sound '{}' couldn't be opened", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With no slash, find_last_of gives npos and adding 1 wraps to 0, which keeps the whole
    // string. "sounds/shot.wav" ends up as "shot".
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return parseWav(std::move(name), bytes);
}

std::vector<uint8_t> AudioClip::toWav() const {
    std::vector<int16_t> pcm = toInt16();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::vector<uint8_t> o;
    o.reserve(44 + dataBytes);
    putTag(o, "RIFF");
    // The RIFF size leaves out its own tag and size field, so the 44-byte header counts as 36.
    put32(o, 36 + dataBytes);
    putTag(o, "WAVE");
    putTag(o, "fmt ");
    put32(o, 16);
    put16(o, kPcm);
    put16(o, uint16_t(channels));
    put32(o, uint32_t(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(o, uint32_t(sampleRate * channels * 2));
    put16(o, uint16_t(channels * 2));
    put16(o, 16);
    putTag(o, "data");
    put32(o, dataBytes);
    // Two bytes per sample keep the data chunk even, so no padding byte is needed.
    for (int16_t s : pcm)
        put16(o, uint16_t(s));
    return o;
}

bool AudioClip::saveWav(const std::string& path) const {
    std::vector<uint8_t> bytes = toWav();
    std::ofstream out(path, std::ios::binary);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
        Log::errorf("Sound '{}' couldn't be written to '{}'", name, path);
        return false;
    }
    return true;
}

} // namespace eng
