#pragma once
// Finds the game's pictures by naming convention (token skins, currency icons, loose sprites) and keeps
// every one it found for the run.
//
// A picture's key is path + "/" + sheet + name, with nothing between sheet and name (the yellow skin is
// "Tokens/TokensYellowToken"). The first request for a picture of a sheet loads the whole sheet (every
// picture of its folder) and caches each under its own key, so later requests for any picture of that
// sheet are cache look-ups; only a name the sheet lacks goes back to the resources.
#include "engine/render/Sprite.h"
#include "game/shell/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SpritesLoaderManager : public Singleton<SpritesLoaderManager> {
public:
    using Sprite = std::shared_ptr<engine::render::Sprite>;
    // What the resources hold for (path, sheet, name): every picture of the sheet, or with no sheet the
    // one named picture; empty when there is none.
    using ResourceLoader = std::function<std::vector<Sprite>(std::string_view path, std::string_view sheet,
                                                             std::string_view name)>;

    static constexpr std::string_view NO_SPRITE_ERROR = "There is no sprite with ID ";

    // The skin's picture; the yellow skin's when the sheet has no picture of that ID (logged). Never null:
    // without even the yellow picture, a placeholder (logged as an error).
    Sprite LoadTokenSkin(const std::string& tokenID);
    // A currency icon of the currency atlas ("Crystals", "RankingPoints"). Throws std::runtime_error
    // "There is no sprite with ID <key>" when the atlas lacks it.
    Sprite LoadIcon(const std::string& iconName);
    // A loose picture under Sprites/. Throws like LoadIcon.
    Sprite LoadSprite(const std::string& spriteName);

    // The key of a picture: path + "/" + sheet + name.
    static std::string Key(std::string_view path, std::string_view name, std::string_view sheet);
    bool IsCached(const std::string& key) const { return _sprites.count(key) != 0; }
    size_t CachedCount() const { return _sprites.size(); }

    // Replaces where pictures come from (tests count the requests); the default reads the assets folder.
    void SetResourceLoader(ResourceLoader loader);
    static std::vector<Sprite> LoadFromAssets(std::string_view path, std::string_view sheet,
                                              std::string_view name);

private:
    Sprite Load(std::string_view path, std::string_view name, std::string_view sheet);

    std::map<std::string, Sprite, std::less<>> _sprites;
    ResourceLoader _loader = &SpritesLoaderManager::LoadFromAssets;
};

} // namespace game
