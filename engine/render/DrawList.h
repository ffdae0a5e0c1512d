#pragma once
// One frame's drawing, as a list of commands in back-to-front order, built from the world before
// anything is handed to SDL. Quads whose edges follow the screen axes go through SDL's fast copy path;
// turned, skewed or cut (radial fill) shapes become triangles.
#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SvgRasterizer.h"

#include <optional>
#include <vector>

namespace engine::render {

// An affine map from a local space (y up) to screen pixels (y down): origin + x * ex + y * ey.
struct Frame {
    Vec2 origin, ex, ey;
    Vec2 At(float x, float y) const { return origin + ex * x + ey * y; }
    // Screen pixels per local unit along each local axis.
    float ScaleX() const { return ex.Length(); }
    float ScaleY() const { return ey.Length(); }
};

struct DrawCommand {
    SDL_Texture* texture = nullptr; // null: a plain colour fill
    SDL_Color color{255, 255, 255, 255};
    std::optional<SDL_Rect> clip;
    // Axis-aligned form.
    bool axisAligned = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    double angle = 0; // 0, or a quarter turn clockwise (90) or anticlockwise (270) about the centre of dst
    // Triangle form: ranges in the list's vertices and indices.
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

class DrawList {
public:
    // A quad showing `src` (texture pixels, origin top-left) of a texture of `textureSize`, over the local
    // rectangle `local` (lower-left origin, y up) mapped through `frame`. A null texture fills with `color`.
    void AddQuad(SDL_Texture* texture, PixelSize textureSize, const Rect& srcPixels, const Frame& frame,
                 const Rect& local, Color color, const std::optional<SDL_Rect>& clip);
    // A convex polygon of local points with texture coordinates in 0..1 (u right, v down), drawn as a fan.
    void AddPolygon(SDL_Texture* texture, const std::vector<Vec2>& localPoints, const std::vector<Vec2>& uvs,
                    const Frame& frame, Color color, const std::optional<SDL_Rect>& clip);

    // The whole-pixel size AddQuad gives `local` on screen when it stays axis-aligned (or turned by a right
    // angle); none otherwise.
    static std::optional<PixelSize> ScreenSize(const Frame& frame, const Rect& local);

    void Clear();
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    const std::vector<SDL_Vertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    size_t Size() const { return _commands.size(); }

    // Sends every command to `renderer` (its viewport already set). `target`, the ARGB8888 surface of
    // a software renderer, lets translucent fills be blended straight into it, faster than SDL does.
    void Execute(SDL_Renderer* renderer, SDL_Surface* target = nullptr) const;

    static SDL_Color ToSdl(Color c);
    // How a command is drawn: without blending when its source (a fill, or a texture) is opaque and it
    // is drawn at full alpha.
    static SDL_BlendMode BlendOf(const DrawCommand& command, bool opaqueSource);

private:
    // A full-alpha copy, pixel for pixel, of a texture with an opaque rectangle inside: that rectangle
    // copied, the edges around it blended. False, with nothing drawn, when the command is not one.
    static bool CopyAroundOpaqueCore(SDL_Renderer* renderer, const DrawCommand& command);
    static void FillBlended(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& viewport,
                            const DrawCommand& command);

    std::vector<DrawCommand> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

} // namespace engine::render
