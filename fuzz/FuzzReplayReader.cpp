// Replay files of any bytes: the reader refuses or accepts without crashing, what it accepts writes back
// to the same replay, and playing it through the input state is safe. An input whose first byte is odd is
// wrapped in a correct header and checksum, so the fuzzer also reaches the body's checks.
#include "engine/core/Crc32.h"
#include "engine/core/Log.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputState.h"
#include "engine/input/ReplayFormat.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string sealed(const uint8_t* body, size_t size) {
    std::string f(eng::replayformat::kMagic, sizeof eng::replayformat::kMagic);
    const uint16_t format = eng::replayformat::kFormatVersion;
    f.push_back(char(format & 0xFF));
    f.push_back(char(format >> 8));
    for (int i = 0; i < 4; ++i)
        f.push_back(char((size >> (8 * i)) & 0xFF));
    f.append(reinterpret_cast<const char*>(body), size);
    const uint32_t c = eng::crc32(f.data(), f.size());
    for (int i = 0; i < 4; ++i)
        f.push_back(char((c >> (8 * i)) & 0xFF));
    return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = size > 0 && (data[0] & 1)
                                  ? sealed(data + 1, size - 1)
                                  : std::string(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto replay = eng::ReplayReader::decode(bytes, "", why);
    if (!replay) {
        if (why.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    auto again = eng::ReplayReader::decode(eng::ReplayWriter::encode(*replay), "", why);
    if (!again || !(*again == *replay)) {
        std::fprintf(stderr, "an accepted replay did not write back the same: %s\n", why.c_str());
        std::abort();
    }
    // Play its first frames into the input state.
    eng::InputState& s = eng::InputState::get();
    s.reset();
    {
        eng::InputReplay player(std::move(*replay));
        player.attach();
        const long frames = std::min<long>(player.frames(), 64);
        for (long f = 1; f <= frames; ++f)
            s.beginFrame(f, player.frameSeconds(f));
    }
    s.reset();
    return 0;
}
