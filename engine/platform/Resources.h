#pragma once
// The resource loader: content files under the assets folder, read as typed assets.
//
// Each asset type registers a loader that builds a value from a file's JSON and the asset's name (its
// file name without ".json"). LoadAll returns every asset of the type in a folder and its
// subfolders, in the order of their relative paths, so the result is the same on every machine. A
// malformed file, or one its loader rejects (by throwing), is logged with its path as an error and
// skipped: the other assets still load, and tests over the real content catch the bad file. Paths are
// relative to the root; one that leads outside it (absolute, "..", or a link pointing out) is refused
// with std::invalid_argument. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine::platform {

class Resources {
public:
    template <class T> using Loader = std::function<T(const nlohmann::json& data, const std::string& name)>;

    Resources() = delete;

    // The assets folder (ProgramFolders::Assets): found beside the program until set. An empty path
    // returns to the one found.
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();

    // Replaces the loader of T, if any.
    template <class T> static void RegisterLoader(Loader<T> loader) {
        if (!loader)
            throw std::invalid_argument("Resources::RegisterLoader: empty loader");
        StoreLoader(typeid(T), std::make_shared<Loader<T>>(std::move(loader)));
    }
    template <class T> static bool HasLoader() { return FindLoader(typeid(T)) != nullptr; }

    // Every T in `folder` and below. Empty when the folder does not exist (logged as a warning).
    // Fails with std::logic_error when no loader of T is registered.
    template <class T> static std::vector<T> LoadAll(std::string_view folder) {
        const auto& loader = RequireLoader<T>();
        std::vector<T> out;
        for (const auto& file : ListJson(folder)) {
            if (auto value = LoadFile(loader, file))
                out.push_back(std::move(*value));
        }
        return out;
    }

    // One asset; ".json" is added when `path` has no extension. None (logged) when the file is
    // missing, malformed or rejected by the loader.
    template <class T> static std::optional<T> Load(std::string_view path) {
        const auto& loader = RequireLoader<T>();
        const auto file = AssetFile(path);
        if (!file)
            return std::nullopt;
        return LoadFile(loader, *file);
    }

    // The whole text of a file under the root; none (logged) when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view path);
    // The absolute path of `path` under the root, whether or not it exists.
    static std::filesystem::path Resolve(std::string_view path);
    // The .json files in `folder` and below, sorted by relative path.
    static std::vector<std::filesystem::path> ListJson(std::string_view folder);

private:
    static void StoreLoader(std::type_index type, std::shared_ptr<void> loader);
    static void* FindLoader(std::type_index type);
    [[noreturn]] static void ThrowNoLoader(const char* typeName);
    static std::optional<std::filesystem::path> AssetFile(std::string_view path);
    // The parsed file, or none with the error logged.
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file);
    static void LogRejected(const std::filesystem::path& file, const char* reason);

    template <class T> static const Loader<T>& RequireLoader() {
        auto* loader = static_cast<Loader<T>*>(FindLoader(typeid(T)));
        if (!loader)
            ThrowNoLoader(typeid(T).name());
        return *loader;
    }

    template <class T>
    static std::optional<T> LoadFile(const Loader<T>& loader, const std::filesystem::path& file) {
        auto data = ReadJson(file);
        if (!data)
            return std::nullopt;
        try {
            return loader(*data, file.stem().string());
        } catch (const std::exception& e) {
            LogRejected(file, e.what());
            return std::nullopt;
        }
    }
};

} // namespace engine::platform
