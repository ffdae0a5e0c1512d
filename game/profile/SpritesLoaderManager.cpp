/*
 * Turns a folder, a sheet and a name into a cached picture. Load looks in _sprites, asks _loader
 * on a miss, stores everything it returns and looks again; the public loaders choose the folder
 * and sheet, and LoadTokenSkin adds fallbacks. Load builds cache keys in two ways, with Key for
 * the request and with a prefix plus the sprite's own name for the results, and both must keep the
 * same form or loaded pictures are not found.
 */
#include "game/profile/SpritesLoaderManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/Constants.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace game {

using engine::render::SpriteLibrary;

// Takes the name before the sheet, as Load does, while a ResourceLoader takes the sheet before the
// name; all are string views, so a swap still compiles. With no sheet, "Sprites" and "Star" give
// "Sprites/Star".
std::string SpritesLoaderManager::Key(std::string_view path, std::string_view name, std::string_view sheet) {
    std::string key(path);
    key += '/';
    key += sheet;
    key += name;
    return key;
}

void SpritesLoaderManager::SetResourceLoader(ResourceLoader loader) {
    // An empty function brings back the default, since calling an empty std::function would throw.
    // Pictures already cached stay cached.
    _loader = loader ? std::move(loader) : ResourceLoader(&SpritesLoaderManager::LoadFromAssets);
}

std::vector<SpritesLoaderManager::Sprite>
SpritesLoaderManager::LoadFromAssets(std::string_view path, std::string_view sheet, std::string_view name) {
    std::vector<Sprite> found;
    if (sheet.empty()) {
        if (auto sprite = SpriteLibrary::Load(path, name))
            found.push_back(std::move(sprite));
        return found;
    }
    // A sheet is every picture of its folder.
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives no names instead of throwing here;
    // Load then reports the missing picture.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::platform::Resources::Resolve(path), ec))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            names.push_back(entry.path().stem().string());
    // Directory iteration has no set order; sorting makes the loading order the same everywhere.
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
        std::string whyNot;
        if (auto sprite = SpriteLibrary::Load(path, n, sheet, &whyNot))
            found.push_back(std::move(sprite));
        else
            engine::Log::Warning("[SpritesLoaderManager] {}", whyNot);
    }
    return found;
}

SpritesLoaderManager::Sprite SpritesLoaderManager::Load(std::string_view path, std::string_view name,
                                                        std::string_view sheet) {
    const std::string key = Key(path, name, sheet);
    if (auto it = _sprites.find(key); it != _sprites.end())
        return it->second;

    const std::string prefix =
        sheet.empty() ? std::string(path) + "/" : std::string(path) + "/" + std::string(sheet);
    for (auto& sprite : _loader(path, sheet, name)) {
        if (!sprite)
            continue;
        // An entry already cached is kept, so loading a sheet again for a name it lacks does not
        // replace pictures that callers already share.
        _sprites.try_emplace(prefix + sprite->Name(), sprite);
    }
    if (auto it = _sprites.find(key); it != _sprites.end())
        return it->second;
    throw std::runtime_error(std::string(NO_SPRITE_ERROR) + key);
}

SpritesLoaderManager::Sprite SpritesLoaderManager::LoadTokenSkin(const std::string& tokenID) {
    // The folder's name is also passed as the sheet, which gives keys such as
    // "Tokens/TokensYellowToken".
    const std::string_view folder = Constants::RESOURCES_TOKENS_FOLDER_NAME;
    try {
        return Load(folder, tokenID, folder);
    } catch (const std::exception& e) {
        engine::Log::Warning("[SpritesLoaderManager] {}; the yellow skin is shown instead", e.what());
    }
    try {
        return Load(folder, Constants::YELLOW_BASIC_TOKEN_ID, folder);
    } catch (const std::exception& e) {
        engine::Log::Error("[SpritesLoaderManager] {}", e.what());
        // The placeholder is not put in the cache, so the next request for this ID tries the
        // resources again.
        return engine::render::Sprite::MakePlaceholder(std::string(folder), tokenID, std::string(folder));
    }
}

SpritesLoaderManager::Sprite SpritesLoaderManager::LoadIcon(const std::string& iconName) {
    return Load(Constants::RESOURCES_ICONS_FOLDER_NAME, iconName, Constants::CURRENCY_ATLAS_NAME);
}

SpritesLoaderManager::Sprite SpritesLoaderManager::LoadSprite(const std::string& spriteName) {
    return Load(Constants::RESOURCES_SPRITES_FOLDER_NAME, spriteName, {});
}

} // namespace game
