/*
 * Writes and reads whole files in binary mode, so that text comes back byte for byte.
 */
#pragma once
// Small file helpers for the platform tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::platform::testing {

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, without an error.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace engine::platform::testing
