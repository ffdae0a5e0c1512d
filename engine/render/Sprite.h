#pragma once
// A picture the game draws: an SVG file under assets/ found by (path, name, sheet), with its native
// size in pixels, pixels per world unit, pivot and 9-patch borders. Sprites are shared and immutable;
// the renderers rasterise them at the size the screen needs. A placeholder sprite stands in for a
// picture that is missing and is drawn as a magenta-outlined box.
#include "engine/core/Math.h"
#include "engine/render/SvgDocument.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::render {

class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    // A sprite of a parsed document; pivot and pixels per unit default to the document's hints.
    Sprite(std::string path, std::string name, std::string sheet,
           std::shared_ptr<const SvgDocument> document);
    // A placeholder of `size` native pixels for a picture that could not be loaded.
    static std::shared_ptr<Sprite> MakePlaceholder(std::string path, std::string name, std::string sheet,
                                                   Vec2 size = {100, 100});

    const std::string& Path() const { return _path; }
    const std::string& Name() const { return _name; }
    const std::string& Sheet() const { return _sheet; }
    // "path/name" plus " [sheet]" when there is one; used in messages.
    std::string Describe() const;
    // Unique in the process; the texture caches key on it.
    uint64_t Id() const { return _id; }

    Vec2 NativeSize() const { return _nativeSize; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in world units at scale 1.
    Vec2 WorldSize() const { return _nativeSize / _pixelsPerUnit; }
    // 0..1 from the lower-left corner.
    Vec2 Pivot() const { return _pivot; }
    SpriteBorder Border() const { return _border; }
    float Aspect() const { return _nativeSize.x / _nativeSize.y; }

    bool IsPlaceholder() const { return !_document; }
    // Null for a placeholder.
    const SvgDocument* Document() const { return _document.get(); }

private:
    Sprite(std::string path, std::string name, std::string sheet, Vec2 size);

    std::string _path, _name, _sheet;
    uint64_t _id;
    std::shared_ptr<const SvgDocument> _document;
    Vec2 _nativeSize;
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Vec2 _pivot{0.5f, 0.5f};
    SpriteBorder _border;
};

} // namespace engine::render
