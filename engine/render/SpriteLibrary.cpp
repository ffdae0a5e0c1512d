/*
 * Finds sprites by path, name and sheet and keeps the outcome of each file load, good or bad, in
 * one process-wide state. Load does the real work; LoadOrPlaceholder falls back to a shared
 * placeholder when it fails. Resolve splits a reference string, picks the sheet from the folder
 * and remembers the result. The sheet table serves both directions: sheet to folder for
 * LoadFromSheet, folder to sheet for Resolve.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <map>
#include <stdexcept>

namespace engine::render {

namespace {

// The outcome of one file load: either `sprite` is set, or it is null and `whyNot` holds the
// reason.
struct Entry {
    std::shared_ptr<Sprite> sprite;
    std::string whyNot;
};

struct SpriteLibraryState {
    // Keyed by the resolved file and the sheet, so a moved assets root finds fresh files.
    std::map<std::pair<std::string, std::string>, Entry> sprites;
    // One placeholder per missing picture, so its texture is cached like any other.
    std::map<std::string, std::shared_ptr<Sprite>> placeholders;
    // Results of Resolve, placeholders included. The transparent comparator lets a string_view be
    // looked up without building a string.
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> references;
    std::map<std::string, std::string, std::less<>> sheets{{"CurrencyAtlas", "Icons"}, {"Tokens", "Tokens"}};
};

SpriteLibraryState& GetSpriteLibraryState() {
    static SpriteLibraryState state;
    return state;
}

std::string Describe(std::string_view path, std::string_view name, std::string_view sheet) {
    std::string out = path.empty() ? std::string(name) : std::string(path) + "/" + std::string(name);
    if (!sheet.empty())
        out += " [" + std::string(sheet) + "]";
    return out;
}

} // namespace

std::shared_ptr<Sprite> SpriteLibrary::Load(std::string_view path, std::string_view name,
                                            std::string_view sheet, std::string* whyNot) {
    // Puts the caller's own path, name and sheet in front of the reason, which is why cached
    // reasons are stored without that prefix.
    auto fail = [&](std::string reason) -> std::shared_ptr<Sprite> {
        if (whyNot)
            *whyNot = "sprite " + Describe(path, name, sheet) + ": " + reason;
        return nullptr;
    };
    if (name.empty())
        return fail("empty name");
    // Folders belong in `path`; a separator in the name would let one picture be asked for under
    // several path and name splits.
    if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
        return fail("a name is one file name, without folders");

    std::filesystem::path file;
    try {
        const std::string relative =
            path.empty() ? std::string(name) : std::string(path) + "/" + std::string(name);
        file = platform::Resources::Resolve(relative + ".svg");
    } catch (const std::invalid_argument& e) {
        // A path that Resolve refuses becomes an ordinary failure, so callers get null and a
        // reason rather than an exception. Nothing is cached, as there is no file to key on.
        return fail(e.what());
    }

    auto& state = GetSpriteLibraryState();
    const auto key = std::make_pair(file.string(), std::string(sheet));
    auto found = state.sprites.find(key);
    // A failed load is stored as well, so a missing file is not read again on every request. A
    // file added later is therefore noticed only after Clear.
    if (found == state.sprites.end()) {
        Entry entry;
        std::string reason;
        if (auto doc = SvgDocument::Load(file, &reason))
            entry.sprite =
                std::make_shared<Sprite>(std::string(path), std::string(name), std::string(sheet), doc);
        else
            entry.whyNot = reason;
        found = state.sprites.emplace(key, std::move(entry)).first;
    }
    if (!found->second.sprite)
        return fail(found->second.whyNot);
    return found->second.sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::LoadOrPlaceholder(std::string_view path, std::string_view name,
                                                         std::string_view sheet) {
    std::string whyNot;
    if (auto sprite = Load(path, name, sheet, &whyNot))
        return sprite;
    auto& state = GetSpriteLibraryState();
    const std::string label = Describe(path, name, sheet);
    // Load has already been tried above, so a stored placeholder is handed out only while loading
    // fails. operator[] inserts a null entry the first time, and that null is what triggers the
    // single warning.
    auto& placeholder = state.placeholders[label];
    if (!placeholder) {
        Log::Warning("{} (drawn as a placeholder)", whyNot);
        placeholder = Sprite::MakePlaceholder(std::string(path), std::string(name), std::string(sheet));
    }
    return placeholder;
}

std::shared_ptr<Sprite> SpriteLibrary::Resolve(std::string_view reference) {
    if (reference.empty())
        return nullptr;
    auto& state = GetSpriteLibraryState();
    if (auto found = state.references.find(reference); found != state.references.end())
        return found->second;
    // Splits at the last slash: "Icons/Crystals" gives path "Icons" and name "Crystals", while
    // "A/B/c" gives path "A/B" and name "c".
    const size_t slash = reference.rfind('/');
    const std::string path =
        slash == std::string_view::npos ? "Sprites" : std::string(reference.substr(0, slash));
    const std::string name(slash == std::string_view::npos ? reference : reference.substr(slash + 1));
    std::string sheet;
    // The map is ordered by sheet name, so if two sheets share a folder the alphabetically first
    // one is chosen. With no match the sheet stays empty.
    for (const auto& [sheetName, sheetPath] : state.sheets)
        if (sheetPath == path) {
            sheet = sheetName;
            break;
        }
    auto sprite = LoadOrPlaceholder(path, name, sheet);
    state.references.emplace(std::string(reference), sprite);
    return sprite;
}

// The sheet is left out, since Resolve works it out again from the folder.
std::string SpriteLibrary::ReferenceOf(const Sprite& sprite) {
    return sprite.Path().empty() ? sprite.Name() : sprite.Path() + "/" + sprite.Name();
}

void SpriteLibrary::RegisterSheet(std::string_view sheet, std::string_view path) {
    if (sheet.empty())
        throw std::invalid_argument("SpriteLibrary::RegisterSheet: empty sheet name");
    auto& state = GetSpriteLibraryState();
    state.sheets.insert_or_assign(std::string(sheet), std::string(path));
    // Remembered references were resolved with the old folder-to-sheet mapping. Loaded sprites can
    // stay because the sheet is part of their key.
    state.references.clear();
}

std::optional<std::string> SpriteLibrary::SheetPath(std::string_view sheet) {
    auto& sheets = GetSpriteLibraryState().sheets;
    auto found = sheets.find(sheet);
    if (found == sheets.end())
        return std::nullopt;
    return found->second;
}

// Gives the same cached sprite as Load with the sheet's folder and the sheet name.
std::shared_ptr<Sprite> SpriteLibrary::LoadFromSheet(std::string_view sheet, std::string_view name,
                                                     std::string* whyNot) {
    auto path = SheetPath(sheet);
    if (!path) {
        if (whyNot)
            *whyNot =
                "sprite " + std::string(name) + ": no sprite sheet named \"" + std::string(sheet) + "\"";
        return nullptr;
    }
    return Load(*path, name, sheet, whyNot);
}

// Sprites still held elsewhere live on. Loading the same picture again makes a new Sprite with a
// new id, so it does not share a texture cache key with the old one.
void SpriteLibrary::Clear() {
    auto& state = GetSpriteLibraryState();
    state.sprites.clear();
    state.placeholders.clear();
    state.references.clear();
}

size_t SpriteLibrary::CachedCount() {
    size_t n = 0;
    // Remembered failures have a null sprite and are not counted; neither are placeholders.
    for (auto& [key, entry] : GetSpriteLibraryState().sprites)
        if (entry.sprite)
            ++n;
    return n;
}

} // namespace engine::render
