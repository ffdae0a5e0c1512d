/*
 * Sets the sorting layer and works out the size to draw.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SortingLayers.h"

namespace engine::render {

void SpriteRenderer::SetSortingLayer(std::string_view name) {
    // Require may throw, so it runs first: a bad name leaves both layer fields unchanged.
    _layerIndex = SortingLayers::Require(name);
    _layerName = std::string(name);
}

Vec2 SpriteRenderer::DrawSize() const {
    if (_size)
        return *_size;
    return _sprite ? _sprite->WorldSize() : Vec2{};
}

} // namespace engine::render
