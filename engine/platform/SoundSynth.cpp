/*
 * Renders sound clips from JSON recipes, either a list of voices or a looping piece of music.
 * Render sends listed voices straight to AddVoice, which mixes them into one buffer; for music,
 * ArrangeMusic first writes the chords out as voices of the same JSON form and RenderMusic renders
 * each chord on its own worker. Both ways then meet for peak scaling, and clips that do not loop
 * get faded ends. RenderAll does a whole table in turn, RenderAllInBackground with a worker for
 * each clip. Faults in a recipe surface as std::invalid_argument carrying the clip's name.
 */
#include "engine/platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::platform {

namespace {
using json = nlohmann::json;
constexpr double TWO_PI = 6.283185307179586;

// Deterministic noise, so clips are identical on every run.
struct Noise {
    // Must not be zero: the shifts and xors would then give zero for ever.
    uint32_t state = 0x9e3779b9u;
    // An xorshift step. The 32-bit state divided by 2^31 lies between 0 and 2, so the result lies
    // between -1 and 1.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

enum class WaveKind { Sine, Triangle, SoftSquare, Noise };

// Called once per voice, so the sample loop switches on an enum instead of comparing texts.
WaveKind WaveOf(const std::string& wave) {
    if (wave == "sine")
        return WaveKind::Sine;
    if (wave == "triangle")
        return WaveKind::Triangle;
    if (wave == "soft-square")
        return WaveKind::SoftSquare;
    if (wave == "noise")
        return WaveKind::Noise;
    throw std::invalid_argument("unknown wave '" + wave + "'");
}

// The phase is in radians. Noise ignores it and advances the generator by one step per sample, so
// the output of a noise voice depends on how many noise samples were drawn before it.
double Wave(WaveKind wave, double phase, Noise& noise) {
    switch (wave) {
    case WaveKind::Sine:
        return std::sin(phase);
    case WaveKind::Triangle:
        // asin(sin(phase)) folds the phase into straight lines between -pi/2 and pi/2; 2/pi scales
        // them to -1 to 1.
        return 2.0 / 3.14159265358979 * std::asin(std::sin(phase));
    case WaveKind::SoftSquare: // a few odd harmonics: warm, not harsh
        return (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) * 0.8;
    case WaveKind::Noise:
        return noise.Next();
    }
    return 0;
}

// Only a missing key gives the fallback; a key that is present with null or a text is an error.
double Number(const json& j, const char* key, double fallback) {
    if (!j.contains(key))
        return fallback;
    if (!j[key].is_number())
        throw std::invalid_argument(std::string("'") + key + "' must be a number");
    return j[key].get<double>();
}

// A whole number from 0 (or 1) to below MAX_STEPS.
int Step(const json& value, const char* what, int least) {
    // The type is tested first, so 2.5 and even 4.0 are refused. Reading as long long keeps a
    // large number from being cut down to an int that would pass the range test.
    if (!value.is_number_integer() || value.get<long long>() < least ||
        value.get<long long>() >= SoundSynth::MAX_STEPS)
        throw std::invalid_argument(std::string("'") + what + "' must be a whole number from " +
                                    std::to_string(least) + " to " +
                                    std::to_string(SoundSynth::MAX_STEPS - 1));
    return value.get<int>();
}

// A text is a note name and a number is in Hz, so "A4" and 440 mean the same.
double Frequency(const json& j, const char* key, double fallback) {
    if (!j.contains(key))
        return fallback;
    if (j[key].is_string())
        return SoundSynth::NoteFrequency(j[key].get<std::string>());
    return Number(j, key, fallback);
}

// Adds one voice: an attack ramp, then an exponential decay shaped to reach silence at its end.
// `origin` is the sample of `out[0]`, when a part of a longer clip is rendered on its own.
void AddVoice(std::vector<float>& out, const json& v, int rate, Noise& noise, size_t origin = 0) {
    const double start = Number(v, "start", 0);
    const double duration = Number(v, "duration", 0.1);
    // The duration is a divisor below, and a negative start could not be turned into a sample
    // index.
    if (duration <= 0 || start < 0)
        throw std::invalid_argument("voice needs start >= 0 and duration > 0");
    // Written so that an infinite sum fails too.
    if (!(start + duration <= 2 * SoundSynth::MAX_LOOP_SECONDS))
        throw std::invalid_argument("voice must end within " +
                                    std::to_string(static_cast<int>(2 * SoundSynth::MAX_LOOP_SECONDS)) +
                                    " s");
    // Without "freqEnd" the end frequency falls back to f0, which turns the glide off.
    const double f0 = Frequency(v, "freq", 440);
    const double f1 = Frequency(v, "freqEnd", f0);
    // At least one sample long, so t / attack never divides by zero.
    const double attack = std::max(Number(v, "attack", 0.005), 1.0 / rate);
    const double gain = Number(v, "gain", 1.0);
    const double decayPower = Number(v, "decay", 3.0); // higher: faster fall after the attack
    const double lowpass = Number(v, "lowpass", 0);    // one-pole cut-off in Hz, 0 = none
    // A voice that is not an object gets through the lookups above on their fallbacks and is
    // stopped here: value() throws a json exception, which Render turns into an invalid_argument.
    const WaveKind wave = WaveOf(v.value("wave", "sine"));
    const bool glides = f1 != f0;

    // Both casts round down, so a voice shorter than one sample adds nothing.
    const size_t first = static_cast<size_t>(start * rate);
    const size_t count = static_cast<size_t>(duration * rate);
    // With alpha at 1 the filter below hands each sample through unchanged; a lower cut-off gives
    // a smaller alpha and a slower response.
    const double alpha = lowpass > 0 ? 1.0 - std::exp(-TWO_PI * lowpass / rate) : 1.0;
    double phase = 0, filtered = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = t / duration;
        // An exponential glide sounds even; without one the factor is exactly 1, so it is skipped.
        const double f = glides ? f0 * std::pow(f1 / f0, u) : f0;
        // The phase is summed step by step because f changes during a glide; computing it as f * t
        // would bend the pitch wrongly.
        phase += TWO_PI * f / rate;
        // With decay 3 the exponential alone is still near e^-3, about 0.05, at the end, which
        // would be heard as a click. The next factor removes that rest and barely touches the
        // first half: at u = 0.5 it is 0.9375.
        double env = t < attack ? t / attack : std::exp(-decayPower * (t - attack) / duration);
        env *= 1.0 - u * u * u * u; // pulls the tail exactly to zero at the end
        double s = Wave(wave, phase, noise);
        filtered += alpha * (s - filtered);
        // Unsigned arithmetic: the voice must not start before `origin`, or the index wraps to a
        // huge number. Chord voices keep to this, as they start at their chord's start or later.
        const size_t at = first + i - origin;
        // Growing with zeros leaves silence between voices that do not touch.
        if (at >= out.size())
            out.resize(at + 1, 0.0f);
        out[at] += static_cast<float>(filtered * env * gain);
    }
}

// A calm loop: arpeggiated chords over a soft bass and pad, the voices of each chord in a group of
// their own (with the chord's start); voices that run past the end wrap around to the start so the
// loop joins without a seam.
struct ChordVoices {
    double start = 0;
    std::vector<json> voices;
};

// At the defaults of 80 bpm and 4 beats per chord, a beat is 0.75 s and a chord 3 s. The 8 pattern
// steps then fall 0.375 s apart, and each note rings for 1.2 s over the ones after it.
std::vector<ChordVoices> ArrangeMusic(const json& m) {
    const double bpm = Number(m, "bpm", 80);
    if (bpm <= 0)
        throw std::invalid_argument("music needs bpm > 0");
    const double beat = 60.0 / bpm;
    // The least value is 1 because the count divides the pattern length below.
    const int beatsPerChord = m.contains("beatsPerChord") ? Step(m["beatsPerChord"], "beatsPerChord", 1) : 4;
    if (!m.contains("chords") || !m["chords"].is_array() || m["chords"].empty())
        throw std::invalid_argument("music needs a non-empty 'chords' array");
    // Checked before any voice is made, so a tiny bpm cannot ask for an enormous buffer.
    if (!(beat * beatsPerChord * static_cast<double>(m["chords"].size()) <= SoundSynth::MAX_LOOP_SECONDS))
        throw std::invalid_argument("music must loop within " +
                                    std::to_string(static_cast<int>(SoundSynth::MAX_LOOP_SECONDS)) + " s");
    std::vector<int> pattern = {0, 1, 2, 1, 0, 1, 2, 1};
    if (m.contains("arpeggio")) {
        if (!m["arpeggio"].is_array())
            throw std::invalid_argument("'arpeggio' must be an array of steps");
        // An empty array is allowed: the note loop then does not run, and the chord has only its
        // bass and pad.
        pattern.clear();
        for (const auto& step : m["arpeggio"])
            pattern.push_back(Step(step, "arpeggio", 0));
    }
    // The pattern is spread over the whole chord whatever its length: 8 steps over 4 beats give 2
    // per beat, 3 steps give one every 1.33 beats.
    const double stepsPerBeat = static_cast<double>(pattern.size()) / beatsPerChord;
    std::vector<ChordVoices> chords;
    double t = 0;
    for (const auto& chord : m["chords"]) {
        if (!chord.is_array() || chord.empty())
            throw std::invalid_argument("every chord is an array of notes");
        // This reference lasts only until the next emplace_back, so it must not be kept beyond the
        // current chord.
        std::vector<json>& voices = chords.emplace_back(ChordVoices{t, {}}).voices;
        const double chordLength = beat * beatsPerChord;
        for (size_t i = 0; i < pattern.size(); ++i) {
            // Steps beyond the chord wrap round: step 5 of a three-note chord plays note 2, at the
            // same pitch.
            const auto& note = chord.at(static_cast<size_t>(pattern[i]) % chord.size());
            voices.push_back({{"start", t + i * beat / stepsPerBeat},
                              {"duration", beat * 1.6},
                              {"freq", note},
                              {"wave", "triangle"},
                              {"gain", 0.32},
                              {"attack", 0.01},
                              {"decay", 2.5}});
        }
        // The bass is the first note an octave down, "A3" giving 110 Hz. That note has to be a
        // name, since get throws for a number; the others may be in Hz.
        const double root = SoundSynth::NoteFrequency(chord.at(0).get<std::string>()) / 2;
        voices.push_back({{"start", t},
                          {"duration", chordLength},
                          {"freq", root},
                          {"wave", "sine"},
                          {"gain", 0.45},
                          {"attack", 0.03},
                          {"decay", 1.2}});
        // The pad lasts a tenth longer than its chord, so it overlaps the slow attack of the next
        // one.
        for (const auto& note : chord)
            voices.push_back({{"start", t},
                              {"duration", chordLength * 1.1},
                              {"freq", note},
                              {"wave", "sine"},
                              {"gain", 0.09},
                              {"attack", chordLength * 0.3},
                              {"decay", 0.6}});
        t += chordLength;
    }
    return chords;
}

// The loop: each chord's voices rendered by a worker into a buffer of their own, then added into the
// loop in chord order, so the samples are the same however the workers were scheduled.
std::vector<float> RenderMusic(const std::vector<ChordVoices>& chords, int rate, size_t loopLength) {
    // The length is the divisor of the wrap below, so zero has to be stopped here.
    if (loopLength == 0)
        throw std::invalid_argument("music needs a loop longer than a sample");
    // The workers hold references into `chords`. If one part throws, the destructors of the
    // remaining futures still wait for their workers, so none outlives the caller's vector.
    std::vector<std::future<std::vector<float>>> parts;
    for (const ChordVoices& chord : chords)
        parts.push_back(std::async(std::launch::async, [&chord, rate] {
            // One generator per chord: a shared one would be a data race and would make the result
            // depend on timing.
            Noise noise;
            std::vector<float> part;
            const size_t origin = static_cast<size_t>(chord.start * rate);
            for (const auto& v : chord.voices)
                AddVoice(part, v, rate, noise, origin);
            return part;
        }));
    std::vector<float> samples(loopLength, 0.0f);
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::vector<float> part = parts[k].get();
        // Must be the same expression as in the worker, or the part lands at the wrong place. In a
        // loop of 1000 samples, sample 150 of a part with origin 900 is added at 50.
        const size_t origin = static_cast<size_t>(chords[k].start * rate);
        for (size_t j = 0; j < part.size(); ++j)
            samples[(origin + j) % loopLength] += part[j];
    }
    return samples;
}

// Ramps about 4 ms at each end, at most half the clip, so the two ramps never overlap. The
// outermost samples become exactly zero, which avoids a click. With n at 0 the loop is skipped and
// nothing is divided.
void FadeEnds(std::vector<float>& s, int rate) {
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(rate * 0.004));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}
} // namespace

// Takes a letter, an optional # or b and one octave digit. "A4" gives 12 * 5 + 9 = 69 and so 440
// Hz; "Bb3" gives 48 + 10 = 58, about 233 Hz. "Cb4" comes to 59, the same as "B3".
double SoundSynth::NoteFrequency(const std::string& note) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G relative to C
    if (note.size() < 2)
        throw std::invalid_argument("bad note '" + note + "'");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G')
        throw std::invalid_argument("bad note '" + note + "'");
    int semitone = semis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        semitone++, i++;
    else if (note[i] == 'b')
        semitone--, i++;
    // The size test comes first, so "C#" is refused without reading past its end. The last test
    // refuses anything after the digit.
    if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i])) || i + 1 != note.size())
        throw std::invalid_argument("bad note '" + note + "'");
    const int octave = note[i] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

AudioClip SoundSynth::Render(const std::string& name, const json& recipe, int rate) {
    if (!recipe.is_object())
        throw std::invalid_argument("recipe of '" + name + "' must be an object");
    try {
        Noise noise;
        std::vector<float> samples;
        bool loop = false;
        if (recipe.contains("music")) {
            const json& m = recipe["music"];
            // ArrangeMusic must come first, as it checks the values used below. The fallbacks 80
            // and 4 repeat its own and have to stay equal, or the loop length no longer fits the
            // chord starts.
            const auto chords = ArrangeMusic(m);
            const double beat = 60.0 / Number(m, "bpm", 80);
            const double length = beat * Number(m, "beatsPerChord", 4) * m["chords"].size();
            samples = RenderMusic(chords, rate, static_cast<size_t>(length * rate));
            loop = true;
        } else {
            if (!recipe.contains("voices") || !recipe["voices"].is_array() || recipe["voices"].empty())
                throw std::invalid_argument("needs a non-empty 'voices' array");
            for (const auto& v : recipe["voices"].get<std::vector<json>>())
                AddVoice(samples, v, rate, noise);
        }
        // Happens when every voice is shorter than one sample.
        if (samples.empty())
            throw std::invalid_argument("renders to nothing");

        // Normalise to the requested peak (below full scale, so mixing overlaps stays clean).
        const double target = std::clamp(Number(recipe, "peak", 0.7), 0.05, 0.95);
        // With a loudest sample of 1.4 and a target of 0.7, everything is halved; quiet clips are
        // raised in the same way. Pure silence is left alone, since it would divide by zero.
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        if (peak > 0)
            for (float& s : samples)
                s = static_cast<float>(s * target / peak);
        // Fading a loop would put a dip at the point where its end meets its start.
        if (!loop)
            FadeEnds(samples, rate);
        return AudioClip(name, rate, std::move(samples), loop);
    } catch (const json::exception& e) {
        throw std::invalid_argument("recipe of '" + name + "': " + e.what());
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        // A message that already names its recipe goes on unchanged, so the prefix is not added
        // twice.
        if (what.rfind("recipe of", 0) == 0)
            throw;
        throw std::invalid_argument("recipe of '" + name + "': " + what);
    }
}

namespace {
// Returns a reference into `table`, which must outlive its use.
const json& ClipsOf(const json& table) {
    if (!table.is_object() || !table.contains("clips") || !table["clips"].is_object())
        throw std::invalid_argument("sound table needs a 'clips' object");
    return table["clips"];
}
} // namespace

// Clips are rendered one after another, and the first bad recipe throws, giving up the whole
// table.
SoundSynth::ClipTable SoundSynth::RenderAll(const json& table, int rate) {
    ClipTable out;
    for (const auto& [name, recipe] : ClipsOf(table).items())
        out[name] = std::make_shared<AudioClip>(Render(name, recipe, rate));
    return out;
}

std::shared_future<SoundSynth::ClipTable> SoundSynth::RenderAllInBackground(const json& table, int rate) {
    // Each worker gets its own copy of its recipe, so nothing is shared while they run.
    std::vector<std::pair<std::string, std::future<AudioClipPtr>>> clips;
    // A table without "clips" throws here, in the caller; a bad recipe shows up only when the
    // future is read.
    for (const auto& [name, recipe] : ClipsOf(table).items())
        clips.emplace_back(
            name, std::async(std::launch::async, [name = name, recipe = recipe, rate]() -> AudioClipPtr {
                return std::make_shared<AudioClip>(Render(name, recipe, rate));
            }));
    // The collecting task owns the futures, so the caller need not wait here. The shared state
    // comes from std::async, so destroying the last copy of an unfinished result blocks until it
    // is done.
    return std::async(std::launch::async,
                      [clips = std::move(clips)]() mutable {
                          ClipTable out;
                          // Every worker is waited for, even after one failed: none outlives the table.
                          std::exception_ptr failure;
                          // The failure kept is the first in table order, not the first in time,
                          // so the same bad table reports the same clip on each run.
                          for (auto& [name, clip] : clips) {
                              try {
                                  out[name] = clip.get();
                              } catch (...) {
                                  if (!failure)
                                      failure = std::current_exception();
                              }
                          }
                          if (failure)
                              std::rethrow_exception(failure);
                          return out;
                      })
        .share();
}

} // namespace engine::platform
