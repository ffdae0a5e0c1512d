#pragma once
// Draws a sprite at its object's transform in the world, seen through the main camera. Pure data: game
// code and tweens set the sprite, tint and alpha; the renderer reads them every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::render {

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite) : _sprite(std::move(sprite)) {}

    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    // Multiplies the picture's colours; alpha fades it.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // One of SortingLayers::NAMES; throws std::invalid_argument for any other name.
    const std::string& SortingLayerName() const { return _layerName; }
    void SetSortingLayer(std::string_view name);
    int SortingLayerIndex() const { return _layerIndex; }
    int SortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }

    // World size at scale 1 instead of the sprite's own (none: the sprite's size).
    const std::optional<Vec2>& Size() const { return _size; }
    void SetSize(std::optional<Vec2> size) { _size = size; }
    // The size drawn at scale 1: the override, or the sprite's world size, or zero without a sprite.
    Vec2 DrawSize() const;

    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::White();
    std::string _layerName = "Default";
    int _layerIndex = 0;
    int _order = 0;
    std::optional<Vec2> _size;
    bool _flipX = false, _flipY = false;
};

} // namespace engine::render
