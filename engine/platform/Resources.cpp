/*
 * Keeps one loader per asset type and turns asset paths into checked paths, file lists, text or
 * parsed JSON. The header's templates look up a loader with FindLoader, take files from AssetFile
 * or ListJson, and pass each through ReadJson to that loader. Resolve throws for a path outside
 * the root, while missing or malformed files are logged and give an empty result. The root is
 * asked for on every use, so SetRoot counts from the next call.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/ProgramFolders.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace engine::platform {
namespace {

// An entry under typeid(T) must hold a Loader<T>, because RequireLoader casts the void pointer
// back on that basis. The map keeps ownership, so replacing a loader ends references to the old
// one.
std::map<std::type_index, std::shared_ptr<void>>& Loaders() {
    static std::map<std::type_index, std::shared_ptr<void>> loaders;
    return loaders;
}

// Compares whole components, so /data/assets2 is not within /data/assets. Links and ".." are not
// resolved here: both paths must be canonical.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

} // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    ProgramFolders::SetAssets(root);
}

std::filesystem::path Resources::Root() {
    return ProgramFolders::Assets();
}

void Resources::StoreLoader(std::type_index type, std::shared_ptr<void> loader) {
    Loaders()[type] = std::move(loader);
}

void* Resources::FindLoader(std::type_index type) {
    const auto it = Loaders().find(type);
    return it == Loaders().end() ? nullptr : it->second.get();
}

void Resources::ThrowNoLoader(const char* typeName) {
    throw std::logic_error(fmt::format("Resources: no loader registered for asset type {}", typeName));
}

std::filesystem::path Resources::Resolve(std::string_view path) {
    const std::filesystem::path relative(path);
    // On Windows, C:file is not absolute yet has a root name, and joining it could discard the
    // assets root.
    if (relative.is_absolute() || relative.has_root_name()) {
        throw std::invalid_argument(fmt::format("Resources: refused absolute path \"{}\"", path));
    }
    // Normalising folds a/../b to b and leaves a surplus ".." in front (a/../../b gives ../b), so
    // checking the first component is enough.
    const auto normal = relative.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        throw std::invalid_argument(
            fmt::format("Resources: refused path \"{}\" outside the assets folder", path));
    }
    const auto root = std::filesystem::weakly_canonical(Root());
    const auto full = std::filesystem::weakly_canonical(root / normal);
    // Catches links inside the assets folder that point out of it.
    if (!IsWithin(full, root)) {
        throw std::invalid_argument(
            fmt::format("Resources: refused path \"{}\" outside the assets folder", path));
    }
    return full;
}

std::vector<std::filesystem::path> Resources::ListJson(std::string_view folder) {
    const auto dir = Resolve(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Warning("Resources: no folder {}", dir.string());
        return {};
    }
    const auto root = std::filesystem::weakly_canonical(Root());
    std::vector<std::filesystem::path> files;
    // The walk stops at the first iteration error and the files found so far are still returned. A
    // failed test of one entry does not end it, because increment overwrites ec.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec))
            continue;
        // A link out of the assets folder is not content of this folder.
        if (!IsWithin(std::filesystem::weakly_canonical(it->path()), root)) {
            Log::Error("Resources: skipped {}: it leads outside the assets folder", it->path().string());
            continue;
        }
        files.push_back(it->path());
    }
    if (ec)
        Log::Error("Resources: cannot list {}: {}", dir.string(), ec.message());
    // Generic strings use / on every platform, so the separator cannot change the order.
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        return a.lexically_relative(dir).generic_string() < b.lexically_relative(dir).generic_string();
    });
    return files;
}

std::optional<std::filesystem::path> Resources::AssetFile(std::string_view path) {
    // units/orc becomes units/orc.json, but orc.v2 already counts as having an extension and is
    // looked up as it stands.
    auto file = Resolve(path);
    if (!file.has_extension())
        file += ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("Resources: no asset {}", file.string());
        return std::nullopt;
    }
    return file;
}

// Binary mode keeps line ends as stored. An empty file gives an empty string, not none.
std::optional<std::string> Resources::ReadText(std::string_view path) {
    const auto file = Resolve(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Resources: cannot read {}: not a file", file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read {}", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> Resources::ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogRejected(file, "cannot be opened");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Malformed text, or a number no type can hold ("1e999"), which the parser reports apart.
        LogRejected(file, e.what());
        return std::nullopt;
    }
}

void Resources::LogRejected(const std::filesystem::path& file, const char* reason) {
    Log::Error("Resources: skipped {}: {}", file.string(), reason);
}

} // namespace engine::platform
