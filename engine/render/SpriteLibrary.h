#pragma once
// Finds and keeps the game's sprites. A sprite is the SVG file assets/<path>/<name>.svg; the sheet is
// part of its identity (the token skins are in sheet "Tokens", the currency icons in "CurrencyAtlas")
// so the same file loaded for two sheets gives two sprites. Loaded sprites, and the reasons of failed
// loads, are kept for the run. Main thread only.
//
// Inline sprites of labels (<sprite name="Crystals">) are looked up in a named sheet; each sheet name
// maps to the folder its pictures live in ("CurrencyAtlas" -> "Icons", "Tokens" -> "Tokens").
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::render {

class SpriteLibrary {
public:
    // The sheet label inline sprites come from unless a label names another.
    static constexpr std::string_view DEFAULT_INLINE_SHEET = "CurrencyAtlas";

    SpriteLibrary() = delete;

    // The sprite, or null with the reason in `whyNot` (bad name or path, no file, not valid SVG, no size).
    static std::shared_ptr<Sprite> Load(std::string_view path, std::string_view name,
                                        std::string_view sheet = {}, std::string* whyNot = nullptr);
    // The sprite, or a placeholder (drawn as a magenta-outlined box) with a warning logged once per name.
    static std::shared_ptr<Sprite> LoadOrPlaceholder(std::string_view path, std::string_view name,
                                                     std::string_view sheet = {});

    // The sprite a user-interface image names: "path/name" (the file assets/path/name.svg), or a bare
    // "name" for a loose sprite under "Sprites". The sheet is the one registered for that folder, if any,
    // so "Icons/Crystals" is the same sprite as Load("Icons", "Crystals", "CurrencyAtlas"). A missing
    // picture gives a placeholder (warned once); an empty reference gives null. Remembered per reference.
    static std::shared_ptr<Sprite> Resolve(std::string_view reference);
    // The reference Resolve understands for a sprite: "path/name".
    static std::string ReferenceOf(const Sprite& sprite);

    // Declares (or moves) the folder of a named sheet.
    static void RegisterSheet(std::string_view sheet, std::string_view path);
    // The folder of a sheet, or none for a sheet nobody registered.
    static std::optional<std::string> SheetPath(std::string_view sheet);
    // A sprite of a named sheet, as inline sprites of labels find theirs.
    static std::shared_ptr<Sprite> LoadFromSheet(std::string_view sheet, std::string_view name,
                                                 std::string* whyNot = nullptr);

    // Forgets every loaded sprite, failure and warning (tests; after the assets folder moved). Sheets
    // registered stay.
    static void Clear();
    static size_t CachedCount();
};

} // namespace engine::render
