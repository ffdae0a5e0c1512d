#pragma once
// Turns a world into one frame's draw list: first the world's sprites through the main camera, sorted by
// sorting layer, then order in layer, then hierarchy; then every user-interface canvas above them by
// sorting order, its elements in hierarchy order (images and labels, control-group alpha multiplied,
// clipped to their scroll view's viewport). Rasterising happens here, through the caches, so drawing the
// list afterwards only copies pixels.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
class GameObject;
} // namespace engine

namespace engine::ui {
class Canvas;
class Graphic;
class Image;
class Label;
} // namespace engine::ui

namespace engine::render {

class Camera;

struct FrameStats {
    int sprites = 0;  // world sprites drawn
    int images = 0;   // interface images drawn
    int labels = 0;   // labels drawn
    int commands = 0; // draw commands
};

class FrameBuilder {
public:
    FrameBuilder(TextureCache& textures, TextCache& texts) : _textures(textures), _texts(texts) {}

    // Fills `out` with the frame of `world` on a screen of `screenSize` pixels.
    void Build(World& world, Vec2 screenSize, DrawList& out);
    const FrameStats& Stats() const { return _stats; }

private:
    void BuildWorld(World& world, Vec2 screenSize, DrawList& out);
    void BuildInterface(World& world, DrawList& out);
    void DrawImage(const ui::Image& image, DrawList& out);
    void DrawLabel(const ui::Label& label, DrawList& out);
    std::optional<SDL_Rect> ScreenClip(const ui::Graphic& graphic) const;
    // The sprite's texture for a quad: exact-sized once steady when the quad is axis-aligned.
    CachedTexture Fetch(const Sprite& sprite, const Frame& frame, const Rect& local, Vec2 wanted);

    TextureCache& _textures;
    TextCache& _texts;
    FrameStats _stats;
    // Per-frame scratch space, kept to avoid reallocating.
    struct CanvasBatch {
        int order = 0;
        size_t sequence = 0;
        std::vector<const ui::Graphic*> graphics;
    };
    std::vector<CanvasBatch> _batches;
};

} // namespace engine::render
