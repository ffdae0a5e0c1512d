/*
 * Collects quads and polygons as commands, and later plays them to an SDL renderer in the order
 * they were added. Adding does the geometry: AddQuad picks a copy, a quarter-turned copy or two
 * triangles from where the corners land on screen, and colours become bytes. Triangle commands
 * hold ranges into the shared vertex and index arrays, so the three arrays have to grow and be
 * cleared together. Execute chooses the blend mode and the cheapest SDL call for each command, and
 * skips blending where the source is opaque at full alpha.
 */
#include "engine/render/DrawList.h"

#include "engine/render/BlendedFill.h"
#include "engine/render/TextureOpacity.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
// In screen pixels: corners closer than this on an axis count as level.
constexpr float AXIS_EPSILON = 0.01f;

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}
} // namespace

SDL_Color DrawList::ToSdl(Color c) {
    // Rounded to the nearest byte, so 0.5 gives 127.5 and then 128; values outside 0..1 are
    // clamped first.
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The size is given in the picture's own orientation, not the screen's. A 100 x 40 picture turned
// by a right angle covers 40 x 100 pixels, yet the answer is still 100 x 40, because the texture
// is made upright and turned while drawing. The rounding must match AddQuad's, or a texture made
// at this size would be scaled when copied.
std::optional<PixelSize> DrawList::ScreenSize(const Frame& frame, const Rect& local) {
    const Vec2 ll = frame.At(local.x, local.y), lr = frame.At(local.XMax(), local.y);
    const Vec2 ul = frame.At(local.x, local.YMax());
    if (std::fabs(ll.x - lr.x) < AXIS_EPSILON && std::fabs(ll.y - ul.y) < AXIS_EPSILON)
        return PixelSize{static_cast<int>(std::round(std::fabs(lr.y - ll.y))),
                         static_cast<int>(std::round(std::fabs(ul.x - ll.x)))};
    if (std::fabs(ll.y - lr.y) >= AXIS_EPSILON || std::fabs(ll.x - ul.x) >= AXIS_EPSILON)
        return std::nullopt;
    return PixelSize{static_cast<int>(std::round(std::fabs(lr.x - ll.x))),
                     static_cast<int>(std::round(std::fabs(ll.y - ul.y)))};
}

void DrawList::AddQuad(SDL_Texture* texture, PixelSize textureSize, const Rect& srcPixels, const Frame& frame,
                       const Rect& local, Color color, const std::optional<SDL_Rect>& clip) {
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.color = ToSdl(color);
    cmd.clip = clip;
    // Tested after conversion to a byte, so an alpha too faint to reach 1 in 255 is dropped as
    // well. A negative width or height passes: it means a mirrored quad.
    if (cmd.color.a == 0 || local.width == 0 || local.height == 0)
        return;

    // Corners on screen: lower-left, lower-right, upper-left.
    const Vec2 ll = frame.At(local.x, local.y), lr = frame.At(local.XMax(), local.y);
    const Vec2 ul = frame.At(local.x, local.YMax()), ur = frame.At(local.XMax(), local.YMax());
    if (std::fabs(ll.y - lr.y) < AXIS_EPSILON && std::fabs(ll.x - ul.x) < AXIS_EPSILON) {
        // Snapped to whole pixels, the size rounded on its own: a texture made at ScreenSize() is copied
        // 1:1, SDL's fast path.
        const float x0 = std::round(std::min(ll.x, lr.x)), x1 = x0 + std::round(std::fabs(lr.x - ll.x));
        const float y0 = std::round(std::min(ll.y, ul.y)), y1 = y0 + std::round(std::fabs(ll.y - ul.y));
        if (x1 <= x0 || y1 <= y0)
            return;
        cmd.axisAligned = true;
        cmd.dst = {x0, y0, x1 - x0, y1 - y0};
        cmd.src = {static_cast<int>(std::lround(srcPixels.x)), static_cast<int>(std::lround(srcPixels.y)),
                   static_cast<int>(std::lround(srcPixels.width)),
                   static_cast<int>(std::lround(srcPixels.height))};
        // Only a textured quad needs a source; a plain fill may pass an empty one.
        if (texture && (cmd.src.w <= 0 || cmd.src.h <= 0))
            return;
        int flip = SDL_FLIP_NONE;
        if (lr.x < ll.x)
            flip |= SDL_FLIP_HORIZONTAL;
        // Screen y grows downwards, so an upper corner with the larger y means the picture is
        // upside down.
        if (ul.y > ll.y)
            flip |= SDL_FLIP_VERTICAL;
        cmd.flip = static_cast<SDL_RendererFlip>(flip);
        _commands.push_back(cmd);
        return;
    }
    // Only textured quads come here; a plain fill at a right angle goes on to the triangles below.
    if (texture && std::fabs(ll.x - lr.x) < AXIS_EPSILON && std::fabs(ll.y - ul.y) < AXIS_EPSILON) {
        // A quarter turn (arrows along the board's sides): SDL turns copies by right angles cheaply.
        const float w = std::round(std::fabs(lr.y - ll.y)), h = std::round(std::fabs(ul.x - ll.x));
        if (w <= 0 || h <= 0)
            return;
        const Vec2 c = (ll + ur) * 0.5f;
        cmd.axisAligned = true;
        // The local x axis pointing down the screen is a clockwise quarter turn, pointing up an
        // anticlockwise one.
        cmd.angle = lr.y > ll.y ? 90 : 270;
        // Turned clockwise by 90 the picture's top faces right; by 270, left.
        const bool topFacesRight = ul.x > ll.x;
        // When the top faces the other way from what the turn alone would give, the quad is
        // mirrored too, and a vertical flip before the turn makes up for it.
        cmd.flip = (cmd.angle == 90) == topFacesRight ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL;
        // The turned rectangle's corners land on whole pixels.
        const float left = std::round(c.x - h / 2), top = std::round(c.y - w / 2);
        // SDL turns dst about its own centre, so dst is the unturned w x h rectangle around the
        // centre of the snapped one. With w = 31, h = 10 and centre (50, 50), left is 45 and top
        // 35, and dst starts at (34.5, 45.5): half pixels here, but once turned it covers 45..55
        // by 35..66.
        cmd.dst = {left + h / 2 - w / 2, top + w / 2 - h / 2, w, h};
        cmd.src = {static_cast<int>(std::lround(srcPixels.x)), static_cast<int>(std::lround(srcPixels.y)),
                   static_cast<int>(std::lround(srcPixels.width)),
                   static_cast<int>(std::lround(srcPixels.height))};
        if (cmd.src.w <= 0 || cmd.src.h <= 0)
            return;
        _commands.push_back(cmd);
        return;
    }
    // At least 1, so that a fill without a texture, whose size may be 0 x 0, does not divide by
    // zero.
    const float tw = static_cast<float>(std::max(1, textureSize.w)),
                th = static_cast<float>(std::max(1, textureSize.h));
    const float u0 = srcPixels.x / tw, u1 = srcPixels.XMax() / tw;
    const float v0 = srcPixels.y / th, v1 = srcPixels.YMax() / th;
    cmd.firstVertex = static_cast<int>(_vertices.size());
    cmd.vertexCount = 4;
    cmd.firstIndex = static_cast<int>(_indices.size());
    cmd.indexCount = 6;
    // Texture top is the local top edge.
    _vertices.push_back({{ul.x, ul.y}, cmd.color, {u0, v0}});
    _vertices.push_back({{ur.x, ur.y}, cmd.color, {u1, v0}});
    _vertices.push_back({{lr.x, lr.y}, cmd.color, {u1, v1}});
    _vertices.push_back({{ll.x, ll.y}, cmd.color, {u0, v1}});
    // Two triangles sharing the diagonal from upper left to lower right. Indices count from the
    // command's own first vertex, because Execute passes a vertex pointer already moved there.
    for (int i : {0, 1, 2, 0, 2, 3})
        _indices.push_back(i);
    _commands.push_back(cmd);
}

void DrawList::AddPolygon(SDL_Texture* texture, const std::vector<Vec2>& localPoints,
                          const std::vector<Vec2>& uvs, const Frame& frame, Color color,
                          const std::optional<SDL_Rect>& clip) {
    // Every point needs its texture coordinate, and fewer than three points enclose nothing.
    if (localPoints.size() < 3 || uvs.size() != localPoints.size())
        return;
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.color = ToSdl(color);
    cmd.clip = clip;
    if (cmd.color.a == 0)
        return;
    cmd.firstVertex = static_cast<int>(_vertices.size());
    cmd.vertexCount = static_cast<int>(localPoints.size());
    cmd.firstIndex = static_cast<int>(_indices.size());
    for (size_t i = 0; i < localPoints.size(); ++i) {
        const Vec2 p = frame.At(localPoints[i].x, localPoints[i].y);
        _vertices.push_back({{p.x, p.y}, cmd.color, {uvs[i].x, uvs[i].y}});
    }
    // Every triangle starts at point 0, so n points give n - 2 triangles: five give (0, 1, 2), (0,
    // 2, 3) and (0, 3, 4). The caller's first point must therefore see the whole outline.
    for (int i = 1; i + 1 < cmd.vertexCount; ++i) {
        _indices.push_back(0);
        _indices.push_back(i);
        _indices.push_back(i + 1);
    }
    cmd.indexCount = static_cast<int>(_indices.size()) - cmd.firstIndex;
    _commands.push_back(cmd);
}

// All three go together, since commands hold offsets into the other two.
void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::FillBlended(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& viewport,
                           const DrawCommand& command) {
    // What SDL has queued goes first; then the rectangle as SDL's software renderer places it: cut
    // to whole pixels, offset by the viewport, within the viewport and the clip.
    SDL_RenderFlush(renderer);
    const SDL_Rect rect{
        static_cast<int>(command.dst.x) + viewport.x, static_cast<int>(command.dst.y) + viewport.y,
        std::max(static_cast<int>(command.dst.w), 1), std::max(static_cast<int>(command.dst.h), 1)};
    // The command's clip is relative to the viewport, while the surface counts from its own
    // corner, hence the offset added below.
    SDL_Rect bounds = viewport;
    if (command.clip) {
        const SDL_Rect clip{command.clip->x + viewport.x, command.clip->y + viewport.y, command.clip->w,
                            command.clip->h};
        if (!SDL_IntersectRect(&viewport, &clip, &bounds))
            return;
    }
    // The surface's own clip rectangle is borrowed to bound the fill, as Apply cuts to it, and is
    // put back afterwards for whoever draws next.
    SDL_Rect kept;
    SDL_GetClipRect(target, &kept);
    SDL_SetClipRect(target, &bounds);
    BlendedFill::Apply(target, rect, command.color);
    SDL_SetClipRect(target, &kept);
}

bool DrawList::CopyAroundOpaqueCore(SDL_Renderer* renderer, const DrawCommand& command) {
    const TextureOpacity::Opacity* opacity = TextureOpacity::Of(command.texture);
    // An opacity that covers the whole texture needs no splitting, and below full alpha even the
    // core has to be blended; both are left to Execute's single copy.
    if (!opacity || opacity->whole || command.color.a != 255)
        return false;
    // Only a copy pixel for pixel: then the pieces land exactly where the whole copy puts them.
    const SDL_FRect& dst = command.dst;
    if (dst.w != static_cast<float>(command.src.w) || dst.h != static_cast<float>(command.src.h) ||
        dst.x != std::floor(dst.x) || dst.y != std::floor(dst.y))
        return false;
    SDL_Rect core;
    if (!SDL_IntersectRect(&opacity->core, &command.src, &core))
        return false;
    const SDL_Rect& src = command.src;
    const int right = core.x + core.w, bottom = core.y + core.h;
    struct Piece {
        SDL_Rect rect;
        SDL_BlendMode blend;
    };
    // The pieces tile the source without overlap, so no edge pixel is blended twice: the top and
    // bottom strips take the full width, the side strips only the core's height. A 100 x 60 source
    // with a core of 80 x 40 at (10, 10) splits into 1000 + 400 + 3200 + 400 + 1000 = 6000 pixels,
    // all of it.
    const Piece pieces[] = {
        {{src.x, src.y, src.w, core.y - src.y}, SDL_BLENDMODE_BLEND},
        {{src.x, core.y, core.x - src.x, core.h}, SDL_BLENDMODE_BLEND},
        {core, SDL_BLENDMODE_NONE},
        {{right, core.y, src.x + src.w - right, core.h}, SDL_BLENDMODE_BLEND},
        {{src.x, bottom, src.w, src.y + src.h - bottom}, SDL_BLENDMODE_BLEND},
    };
    for (const Piece& piece : pieces) {
        // A core that touches an edge of the source leaves an empty strip there.
        if (piece.rect.w <= 0 || piece.rect.h <= 0)
            continue;
        const SDL_FRect at{dst.x + static_cast<float>(piece.rect.x - src.x),
                           dst.y + static_cast<float>(piece.rect.y - src.y), static_cast<float>(piece.rect.w),
                           static_cast<float>(piece.rect.h)};
        // The texture keeps the last piece's mode, so each later draw of it has to set its own, as
        // Execute does.
        SDL_SetTextureBlendMode(command.texture, piece.blend);
        SDL_RenderCopyF(renderer, command.texture, &piece.rect, &at);
    }
    return true;
}

SDL_BlendMode DrawList::BlendOf(const DrawCommand& command, bool opaqueSource) {
    // Blending an opaque source at full alpha gives exactly its pixels, at several times the cost of a copy.
    return opaqueSource && command.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

void DrawList::Execute(SDL_Renderer* renderer, SDL_Surface* target) const {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    std::optional<SDL_Rect> currentClip;
    // Puts the renderer in the state currentClip describes, no clip, so that the comparison in the
    // loop can be relied on from the first command.
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const auto& cmd : _commands) {
        if (!SameClip(cmd.clip, currentClip)) {
            currentClip = cmd.clip;
            SDL_RenderSetClipRect(renderer, currentClip ? &*currentClip : nullptr);
        }
        if (cmd.clip && (cmd.clip->w <= 0 || cmd.clip->h <= 0))
            continue;
        if (cmd.axisAligned) {
            if (cmd.texture) {
                // Set before CopyAroundOpaqueCore is tried, since its copies use the texture's
                // current modulation.
                SDL_SetTextureColorMod(cmd.texture, cmd.color.r, cmd.color.g, cmd.color.b);
                SDL_SetTextureAlphaMod(cmd.texture, cmd.color.a);
                // The plain copy is SDL's fast path; the software renderer rotates anything sent through
                // CopyEx (into a transparent surface, so that path always blends).
                const bool plain = cmd.flip == SDL_FLIP_NONE && cmd.angle == 0;
                if (plain && CopyAroundOpaqueCore(renderer, cmd))
                    continue;
                SDL_SetTextureBlendMode(cmd.texture,
                                        BlendOf(cmd, plain && TextureOpacity::IsMarkedOpaque(cmd.texture)));
                if (plain)
                    SDL_RenderCopyF(renderer, cmd.texture, &cmd.src, &cmd.dst);
                else
                    SDL_RenderCopyExF(renderer, cmd.texture, &cmd.src, &cmd.dst, cmd.angle, nullptr,
                                      cmd.flip);
            } else if (const SDL_BlendMode blend = BlendOf(cmd, true);
                       target && blend == SDL_BLENDMODE_BLEND) {
                FillBlended(renderer, target, viewport, cmd);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, blend);
                SDL_SetRenderDrawColor(renderer, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
                SDL_RenderFillRectF(renderer, &cmd.dst);
            }
            continue;
        }
        // Triangles keep their cut edges soft: always blended.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        if (cmd.texture) {
            // Vertex colours carry the tint; the texture's own modulation stays neutral.
            SDL_SetTextureColorMod(cmd.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(cmd.texture, 255);
            SDL_SetTextureBlendMode(cmd.texture, SDL_BLENDMODE_BLEND);
        }
        // Vertex and index ranges belong to this command alone; a null texture draws the bare
        // vertex colours.
        SDL_RenderGeometry(renderer, cmd.texture, _vertices.data() + cmd.firstVertex, cmd.vertexCount,
                           _indices.data() + cmd.firstIndex, cmd.indexCount);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace engine::render
