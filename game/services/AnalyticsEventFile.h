#pragma once
// Where an analytics service's adapter puts what it would send: one compact JSON object per line,
// appended to a file of its own in the user data folder (the folder in use at the time of writing).
// The services cannot be reached from the game, so these files are what a developer reads.
#include "engine/core/Event.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class AnalyticsEventFile {
public:
    // Raised after each line written, with the file's name and the line (without its line break). The
    // game hears the lines of all three services' files as one event of its world (AnalyticsAdapters).
    engine::Event<const std::string&, const std::string&> OnLineWritten;

    explicit AnalyticsEventFile(std::string fileName) : _fileName(std::move(fileName)) {}

    const std::string& FileName() const { return _fileName; }
    std::filesystem::path Path() const;
    // Appends `line` (compact). False, with the reason logged as a warning once per failing file, when
    // the file cannot be written; the event is then lost, as an unreachable service would lose it.
    bool Append(const nlohmann::ordered_json& line);
    // Whether the file can be written (the folder exists or can be made, the file opens for appending).
    bool IsWritable() const;

private:
    std::string _fileName;
    std::filesystem::path _failedAt; // the last path that could not be written, warned about once
};

} // namespace game
