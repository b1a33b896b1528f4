#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// PCM sound data, mono or stereo, float or 16-bit, interleaved. Only mono clips are placed in 3D;
/// stereo clips always play straight to the speakers.
struct AudioClip {
    enum class Format { Float32, Int16 };

    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    Format format = Format::Float32;
    std::vector<float> floats;   // used when format is Float32, -1..1
    std::vector<int16_t> int16s; // used when format is Int16

    /// Sample frames (one sample per channel each).
    int frames() const;
    /// Seconds at pitch 1.
    float length() const;
    /// One sample as -1..1; 0 outside the data.
    float sample(int frame, int channel = 0) const;
    /// The data as 16-bit samples, whatever the format.
    std::vector<int16_t> toInt16() const;

    /// A clip from float samples. Bad channel counts or rates give null with a log line; non-finite
    /// samples become silence and samples beyond -1..1 are clipped.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate);
    /// A clip from float samples (checked as `fromFloat` does), kept as the 16-bit samples the sound device
    /// is handed anyway: the same sound in half the memory. For synthesised sounds, which are never
    /// edited afterwards.
    static std::shared_ptr<AudioClip> fromFloatAs16(std::string name, std::vector<float> samples,
                                                    int channels, int sampleRate);
    static std::shared_ptr<AudioClip> fromInt16(std::string name, std::vector<int16_t> samples, int channels,
                                                int sampleRate);
    /// Reads a RIFF WAVE file: 8, 16, 24 or 32-bit PCM or 32-bit float, mono or stereo. Null, with a log
    /// line naming the problem, when it can't.
    [[nodiscard]] static std::shared_ptr<AudioClip> loadWav(const std::string& path);
    [[nodiscard]] static std::shared_ptr<AudioClip> parseWav(std::string name,
                                                             const std::vector<uint8_t>& bytes);
    /// The clip as a 16-bit PCM WAVE file.
    std::vector<uint8_t> toWav() const;
    [[nodiscard]] bool saveWav(const std::string& path) const;
};

} // namespace eng
