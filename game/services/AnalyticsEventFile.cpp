/*
 * Appends JSON lines to a file that is located and opened anew for each write, so no handle stays
 * open between calls.
 */
#include "game/services/AnalyticsEventFile.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <fstream>

namespace game {

namespace {
bool OpenForAppending(const std::filesystem::path& file, std::ofstream& out) {
    std::error_code ec;
    // A failure here is not examined: it shows when the file does not open.
    std::filesystem::create_directories(file.parent_path(), ec);
    out.open(file, std::ios::app | std::ios::binary);
    return static_cast<bool>(out);
}
} // namespace

std::filesystem::path AnalyticsEventFile::Path() const {
    return engine::platform::Paths::DataDir() / _fileName;
}

bool AnalyticsEventFile::IsWritable() const {
    std::ofstream out;
    return OpenForAppending(Path(), out);
}

bool AnalyticsEventFile::Append(const nlohmann::ordered_json& line) {
    const std::filesystem::path file = Path();
    // With the replace handler invalid UTF-8 becomes U+FFFD; the default handler would throw out
    // of Append.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::ofstream out;
    if (OpenForAppending(file, out)) {
        out << text << '\n';
        out.flush();
    }
    if (!out) {
        // Warns once per failing path; a successful write clears the mark, so a later failure
        // warns again.
        if (_failedAt != file)
            engine::Log::Warning("[Analytics] cannot write {}; its events are dropped", file.string());
        _failedAt = file;
        return false;
    }
    _failedAt.clear();
    OnLineWritten.Invoke(_fileName, text);
    return true;
}

} // namespace game
