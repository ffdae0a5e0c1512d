/*
 * Measures the loudness of a clip's samples and encodes them as a WAV file image, built in memory
 * and then handed to WholeFile for writing.
 */
#include "engine/platform/AudioClip.h"

#include "engine/platform/WholeFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace engine::platform {

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : _samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    // Without this an empty clip would divide 0 by 0 and return NaN.
    if (_samples.empty())
        return 0;
    double sum = 0;
    for (float s : _samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / _samples.size()));
}

namespace {
// Bytes are written lowest first, as WAV requires, whatever the byte order of the machine.
void Put32(std::ostream& out, uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}
void Put16(std::ostream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}
} // namespace

std::string AudioClip::WavBytes() const {
    std::ostringstream out(std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header, plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(_sampleRate));
    // Bytes per second at two bytes per mono sample: 44100 gives 88200.
    Put32(out, static_cast<uint32_t>(_sampleRate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : _samples) {
        // A sample of 1.5 becomes 32767; unclamped it would exceed 16 bits and wrap to a negative
        // value.
        const float c = std::clamp(s, -1.0f, 1.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return std::move(out).str();
}

std::string AudioClip::WriteWav(const std::string& path) const {
    return WholeFile::Write(path, WavBytes());
}

} // namespace engine::platform
