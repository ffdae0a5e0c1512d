#pragma once
// Renders short sound recipes (JSON) into clips: a few enveloped oscillator voices for effects, and
// a chord-progression arrangement for the music loop. Every clip is normalised to a safe peak and
// starts and ends at silence, so nothing clips or clicks.
#include "engine/platform/AudioClip.h"

#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::platform {

class SoundSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // The longest music loop, in seconds; a voice ends within twice that (the loop's voices ring past
    // its end and wrap round). A recipe asking for more is malformed: it would take all memory.
    static constexpr double MAX_LOOP_SECONDS = 60;
    // The steps of a chord (beatsPerChord) and the entries of the arpeggio are whole numbers below this.
    static constexpr int MAX_STEPS = 64;

    // One clip from a recipe: {"voices": [...], "gain": g} or {"music": {...}}.
    // Throws std::invalid_argument naming the problem when the recipe is malformed.
    static AudioClip Render(const std::string& name, const nlohmann::json& recipe,
                            int sampleRate = SAMPLE_RATE);
    // Every clip of a table {"clips": {name: recipe, ...}}.
    using ClipTable = std::map<std::string, AudioClipPtr>;
    static ClipTable RenderAll(const nlohmann::json& table, int sampleRate = SAMPLE_RATE);
    // The same table rendered on worker threads, a clip each, while the caller goes on: the music loop
    // alone takes a good part of a second, more than a frame may wait. The result is sample for sample
    // that of RenderAll; a malformed recipe comes out of get() as its std::invalid_argument. A table
    // without a 'clips' object throws here at once.
    static std::shared_future<ClipTable> RenderAllInBackground(const nlohmann::json& table,
                                                               int sampleRate = SAMPLE_RATE);

    // "A4" -> 440 Hz; accepts sharps and flats ("F#3", "Bb2"); throws on anything else.
    static double NoteFrequency(const std::string& note);
};

} // namespace engine::platform
