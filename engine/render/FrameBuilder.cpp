/*
 * Turns the world and its canvases into draw commands: sprites through the main camera first, then
 * the interface over them. Each element becomes a Frame, its local axes in screen pixels, and a
 * local rectangle; the scale of the frame decides how large a texture is asked for, and DrawList
 * does the rest. Interface graphics are first gathered into batches, because sorting works on
 * whole canvases rather than on single graphics. Labels and images share the clip and canvas
 * mapping but size their textures differently: images follow the element's own scale, text only
 * the canvas's.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextSpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::render {

namespace {

// Canvas reference pixels per unit of a sprite's pixels-per-unit (a 100 px/unit sprite shows its native
// pixels 1:1 in the reference space).
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

// Canvas space to screen pixels for one root canvas.
struct CanvasMap {
    // Canvas y runs up from the bottom and screen y down from the top: at scale 2 on a screen 1920
    // high, (100, 50) lands on (200, 1820).
    float scale = 1, screenHeight = 0;
    Vec2 operator()(Vec2 p) const { return {p.x * scale, screenHeight - p.y * scale}; }
};

CanvasMap MapOf(const ui::Canvas& root) {
    return {root.ScaleFactor(), root.ScreenSize().y};
}

// An affine map is fixed by three points, so the origin and the two unit points are enough to
// carry any scale, turn or skew of the element.
Frame ElementFrame(const ui::RectTransform& rt, const CanvasMap& map) {
    const Vec2 o = map(rt.LocalToCanvas({0, 0}));
    return {o, map(rt.LocalToCanvas({1, 0})) - o, map(rt.LocalToCanvas({0, 1})) - o};
}

Rect FullSource(PixelSize size) {
    return {0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
}

// Any name with "bold" in it, in any case, picks the bold face; all others get the regular one.
FontStyle FontOf(const std::string& name) {
    std::string lower(name);
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which bytes beyond ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("bold") != std::string::npos ? FontStyle::Bold : FontStyle::Regular;
}

// The point where a ray from the centre of `r` at `degrees` (0 right, counter-clockwise) leaves it.
Vec2 EdgePoint(const Rect& r, float degrees) {
    const float a = degrees * DEG2RAD, c = std::cos(a), s = std::sin(a);
    const float hw = r.width / 2, hh = r.height / 2;
    // The ray ends at whichever side it meets first; a ray parallel to a pair of sides gets a huge
    // distance for it instead of a division by zero. In a 200 x 100 rectangle at 45 degrees the
    // distances are 141.4 and 70.7, so it leaves through the top, 50 right of and 50 above the
    // centre.
    const float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f,
                             std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
    return r.Center() + Vec2{c * t, s * t};
}

} // namespace

// While the quad stays square to the screen its texture is asked for at the exact size AddQuad
// will give it, which lets it be copied unscaled. A turned or skewed quad takes the bucket size
// and is scaled by the triangles.
CachedTexture FrameBuilder::Fetch(const Sprite& sprite, const Frame& frame, const Rect& local, Vec2 wanted) {
    const PixelSize bucket = SvgRasterizer::BucketSize(sprite.NativeSize(), wanted);
    if (auto exact = DrawList::ScreenSize(frame, local))
        return _textures.GetFitted(sprite, *exact, bucket);
    return {_textures.Get(sprite, bucket), bucket};
}

// Appends to `out` without clearing it, so the command count includes whatever the list held
// before.
void FrameBuilder::Build(World& world, Vec2 screenSize, DrawList& out) {
    _stats = {};
    BuildWorld(world, screenSize, out);
    BuildInterface(world, out);
    _stats.commands = static_cast<int>(out.Size());
}

void FrameBuilder::BuildWorld(World& world, Vec2 screenSize, DrawList& out) {
    Camera* camera = Camera::Main(world);
    // Without a camera no sprites are drawn, but Build still goes on to the interface.
    if (!camera)
        return;
    std::vector<SpriteRenderer*> sprites = world.FindObjectsOfType<SpriteRenderer>();
    // Written as !(a > 0) so that a NaN alpha is dropped too.
    std::erase_if(sprites, [](SpriteRenderer* s) {
        return !s->Enabled() || !s->GetSprite() || !(s->GetColor().a > 0);
    });
    // Hierarchy order (the order found) breaks ties.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->SortingLayerIndex() != b->SortingLayerIndex())
            return a->SortingLayerIndex() < b->SortingLayerIndex();
        return a->SortingOrder() < b->SortingOrder();
    });
    const Rect view{0, 0, screenSize.x, screenSize.y};
    for (SpriteRenderer* s : sprites) {
        const GameObject& go = s->GetGameObject();
        const Sprite& sprite = *s->GetSprite();
        auto toScreen = [&](float x, float y) {
            return camera->WorldToScreen(go.TransformPoint({x, y, 0}).XY(), screenSize);
        };
        const Vec2 o = toScreen(0, 0);
        // The camera is orthographic, so world to screen is affine and three mapped points
        // describe the sprite completely.
        const Frame frame{o, toScreen(1, 0) - o, toScreen(0, 1) - o};
        const Vec2 size = s->DrawSize();
        const Vec2 pivot = sprite.Pivot();
        // Places the pivot at the local origin: a 2 x 1 sprite with pivot (0.5, 0) covers -1..1
        // across and 0..1 up.
        Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        // Flipping mirrors the picture about the pivot.
        if (s->FlipX())
            local = {pivot.x * size.x, local.y, -size.x, local.height};
        // The rectangle starts at the mirrored far edge and has a negative extent. With pivot 0.25
        // and height 4, the span -1..3 becomes 1 down to -3, and AddQuad reads the swapped corners
        // as a flip.
        if (s->FlipY())
            local = {local.x, pivot.y * size.y, local.width, -size.y};
        const Vec2 wanted{std::fabs(size.x) * frame.ScaleX(), std::fabs(size.y) * frame.ScaleY()};
        // Off-screen sprites cost nothing.
        const Vec2 c = frame.At(local.Center().x, local.Center().y);
        // No corner lies further from the centre than half the sum of the sides, at any turn or
        // skew, so three quarters of it leaves a margin. A 100 x 100 sprite gets 150, where its
        // corners are about 71 away.
        const float radius = (wanted.x + wanted.y) * 0.75f;
        if (c.x + radius < view.x || c.x - radius > view.XMax() || c.y + radius < view.y ||
            c.y - radius > view.YMax())
            continue;
        const CachedTexture tex = Fetch(sprite, frame, local, wanted);
        if (!tex.texture)
            continue;
        out.AddQuad(tex.texture, tex.size, FullSource(tex.size), frame, local, s->GetColor(), std::nullopt);
        ++_stats.sprites;
    }
}

void FrameBuilder::BuildInterface(World& world, DrawList& out) {
    // Each root canvas, and each nested canvas that sorts on its own, is a batch of graphics in hierarchy
    // order; batches draw by sorting order, ties in the order found.
    _batches.clear();
    size_t sequence = 0;
    // Walks the hierarchy depth first, parents before children, so children draw over their
    // parents. The batch is passed by index because adding a nested canvas can move the vector's
    // storage; the lambda gets itself as a parameter in order to recurse.
    auto collect = [&](auto& self, const GameObject& object, size_t batch) -> void {
        // An inactive object hides its whole subtree, nested canvases included.
        if (!object.ActiveInHierarchy())
            return;
        for (const ui::Graphic* g : object.GetComponents<ui::Graphic>())
            if (g->Enabled())
                _batches[batch].graphics.push_back(g);
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            const GameObject& child = object.Child(i);
            const auto* nested = child.GetComponent<ui::Canvas>();
            // A nested canvas that is disabled or does not override sorting is no boundary: its
            // graphics join the batch around it.
            if (nested && nested->Enabled() && nested->OverrideSorting() && child.ActiveInHierarchy()) {
                _batches.push_back({nested->SortingOrder(), sequence++, {}});
                self(self, child, _batches.size() - 1);
            } else {
                self(self, child, batch);
            }
        }
    };
    for (ui::Canvas* canvas : ui::Canvas::RootCanvasesInDrawOrder(world)) {
        _batches.push_back({canvas->SortingOrder(), sequence++, {}});
        collect(collect, canvas->GetGameObject(), _batches.size() - 1);
    }
    std::stable_sort(_batches.begin(), _batches.end(), [](const CanvasBatch& a, const CanvasBatch& b) {
        // The sequence number follows the order in which batches were opened, so a nested canvas
        // with the same sorting order as its root draws after all of the root's own graphics, even
        // those later in the hierarchy.
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const auto& batch : _batches)
        for (const ui::Graphic* g : batch.graphics) {
            // Graphics of any other kind are gathered but draw nothing.
            if (auto* image = dynamic_cast<const ui::Image*>(g))
                DrawImage(*image, out);
            else if (auto* label = dynamic_cast<const ui::Label*>(g))
                DrawLabel(*label, out);
        }
}

// No value means unclipped, while a rectangle of zero size means fully hidden; callers have to
// tell the two apart.
std::optional<SDL_Rect> FrameBuilder::ScreenClip(const ui::Graphic& graphic) const {
    const auto clip = graphic.ClipRect();
    if (!clip)
        return std::nullopt;
    const ui::Canvas* root = graphic.GetRectTransform().GetRootCanvas();
    if (!root)
        return std::nullopt;
    const CanvasMap map = MapOf(*root);
    // The flip of y makes the clip's upper edge the top of the screen rectangle. At scale 2 on a
    // screen 1000 high, a clip at (10, 20) of 100 x 50 gives corners (20, 860) and (220, 960), so
    // 200 x 100 pixels.
    const Vec2 tl = map({clip->x, clip->YMax()}), br = map({clip->XMax(), clip->y});
    const int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
    const int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// After the early outs the image type picks the path: sliced and tiled images return from their
// own blocks, while simple and filled ones share a texture fetched at the end. Cheap tests come
// first, so a hidden image never asks for a texture.
void FrameBuilder::DrawImage(const ui::Image& image, DrawList& out) {
    const Color color = image.EffectiveColor();
    if (!(color.a > 0))
        return;
    const ui::RectTransform& rt = image.GetRectTransform();
    const ui::Canvas* root = rt.GetRootCanvas();
    if (!root)
        return;
    const Frame frame = ElementFrame(rt, MapOf(*root));
    Rect r = rt.GetRect();
    if (r.width == 0 || r.height == 0)
        return;
    const auto clip = ScreenClip(image);
    if (clip && (clip->w == 0 || clip->h == 0))
        return;
    // Counted once however many quads follow, and even if no texture can be had.
    ++_stats.images;

    const std::shared_ptr<Sprite> sprite = SpriteLibrary::Resolve(image.ActiveSprite());
    // An image without a sprite is a plain rectangle of its colour.
    if (!sprite) {
        out.AddQuad(nullptr, {}, {}, frame, r, color, clip);
        return;
    }
    const Vec2 native = sprite->NativeSize();
    if (image.PreserveAspect() && image.GetType() != ui::Image::Type::Sliced &&
        image.GetType() != ui::Image::Type::Tiled) {
        const float aspect = sprite->Aspect();
        // Fits the picture inside the rectangle and centres it: a square sprite in 200 x 100
        // becomes 100 x 100, moved 50 to the right.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) / 2, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) / 2, r.width, h};
        }
    }
    // Screen pixels per local unit, with the element's own scale and the canvas's both included.
    const float sx = frame.ScaleX(), sy = frame.ScaleY();
    // Native pixels to this element's local units, for borders and tiles.
    const float nativeToLocal = REFERENCE_PIXELS_PER_UNIT / sprite->PixelsPerUnit();

    auto type = image.GetType();
    const SpriteBorder border = sprite->Border();
    // The aspect test above asked for the image's declared type, so a sliced image without borders
    // still fills its whole rectangle when drawn as a simple one.
    if (type == ui::Image::Type::Sliced && border.IsZero())
        type = ui::Image::Type::Simple;

    if (type == ui::Image::Type::Sliced) {
        // Axis-aligned and steady: one texture composed at the final size. Otherwise nine pieces.
        if (auto exact = DrawList::ScreenSize(frame, r)) {
            const float bl = border.left * nativeToLocal, br = border.right * nativeToLocal;
            const float bb = border.bottom * nativeToLocal, bt = border.top * nativeToLocal;
            // Borders wider than the rectangle shrink by a common factor: 30 + 30 on a width of 40
            // gives 2/3, so 20 each and no middle.
            const float kx = bl + br > std::fabs(r.width) ? std::fabs(r.width) / (bl + br) : 1;
            const float ky = bb + bt > std::fabs(r.height) ? std::fabs(r.height) / (bb + bt) : 1;
            const SpriteBorder pixels{bl * kx * sx, bb * ky * sy, br * kx * sx, bt * ky * sy};
            const CachedTexture composed = _textures.GetSliced(*sprite, *exact, pixels);
            // Without a composed texture the nine separate pieces below take over.
            if (composed.texture) {
                out.AddQuad(composed.texture, composed.size, FullSource(composed.size), frame, r, color,
                            clip);
                return;
            }
        }
        // Sized for the sprite's natural size on screen, not the stretched rectangle, because the
        // corners are drawn at that natural scale.
        const PixelSize tex =
            SvgRasterizer::BucketSize(native, {native.x * nativeToLocal * sx, native.y * nativeToLocal * sy});
        SDL_Texture* texture = _textures.Get(*sprite, tex);
        if (!texture)
            return;
        // Texture pixels per native pixel, to find the border lines in a texture that is larger or
        // smaller than the sprite.
        const float kx = tex.w / native.x, ky = tex.h / native.y;
        // Borders in local units, shrunk together when the rectangle is smaller than they are.
        float l = border.left * nativeToLocal, rr = border.right * nativeToLocal;
        float b = border.bottom * nativeToLocal, t = border.top * nativeToLocal;
        if (l + rr > std::fabs(r.width)) {
            const float k = std::fabs(r.width) / (l + rr);
            l *= k;
            rr *= k;
        }
        if (b + t > std::fabs(r.height)) {
            const float k = std::fabs(r.height) / (b + t);
            b *= k;
            t *= k;
        }
        // Four grid lines per axis bound the three columns and three rows; neighbouring pieces
        // share a line, so they meet without a gap.
        const float lx[4] = {r.x, r.x + l, r.XMax() - rr, r.XMax()};
        const float ly[4] = {r.y, r.y + b, r.YMax() - t, r.YMax()};
        // Texture columns and rows (top row first in the texture).
        const float tx[4] = {0, border.left * kx, tex.w - border.right * kx, static_cast<float>(tex.w)};
        // Local rows go up while texture rows go down, so these values fall. With a texture 100
        // high, a bottom border of 20 and a top one of 10, they are 100, 80, 10, 0, and the lowest
        // row reads 20 pixels from 80 down.
        const float ty[4] = {static_cast<float>(tex.h), tex.h - border.bottom * ky, border.top * ky, 0};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const Rect local{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
                const Rect src{tx[col], ty[row + 1], tx[col + 1] - tx[col], ty[row] - ty[row + 1]};
                // A zero border, or borders that leave no middle, make empty pieces. These must go
                // here, as AddQuad would take a negative size for a mirrored quad.
                if (local.width <= 0 || local.height <= 0 || src.width <= 0 || src.height <= 0)
                    continue;
                out.AddQuad(texture, tex, src, frame, local, color, clip);
            }
        return;
    }

    if (type == ui::Image::Type::Tiled) {
        const Vec2 tile{native.x * nativeToLocal, native.y * nativeToLocal};
        const PixelSize tex = SvgRasterizer::BucketSize(native, {tile.x * sx, tile.y * sy});
        SDL_Texture* texture = _textures.Get(*sprite, tex);
        // A tile without size would never move the loops below forward.
        if (!texture || tile.x <= 0 || tile.y <= 0)
            return;
        // Tiles from the lower-left corner; the last ones cut to the rectangle.
        for (float y = r.y; y < r.YMax() - 1e-3f; y += tile.y)
            for (float x = r.x; x < r.XMax() - 1e-3f; x += tile.x) {
                // A width of 250 with tiles of 100 gives 100, 100 and 50. The small tolerance in
                // the loop conditions keeps rounding error from adding a sliver of a tile at the
                // end.
                const float w = std::min(tile.x, r.XMax() - x), h = std::min(tile.y, r.YMax() - y);
                // Tiles grow from the bottom, so a cut one keeps the lower part of the picture: at
                // a quarter of the height the source starts three quarters of the way down the
                // texture.
                const Rect src{0, tex.h * (1 - h / tile.y), tex.w * (w / tile.x), tex.h * (h / tile.y)};
                out.AddQuad(texture, tex, src, frame, {x, y, w, h}, color, clip);
            }
        return;
    }

    const CachedTexture fetched = Fetch(*sprite, frame, r, {r.width * sx, r.height * sy});
    SDL_Texture* texture = fetched.texture;
    const PixelSize tex = fetched.size;
    if (!texture)
        return;
    const float amount = image.FillAmount();
    // The fill amount only matters to filled images; at 1 they are drawn whole, which spares the
    // radial case a full turn.
    if (type != ui::Image::Type::Filled || amount >= 1) {
        out.AddQuad(texture, tex, FullSource(tex), frame, r, color, clip);
        return;
    }
    if (amount <= 0)
        return;
    switch (image.GetFillMethod()) {
    case ui::Image::FillMethod::Horizontal: {
        const bool fromRight = image.FillOrigin() == 1;
        const float w = r.width * amount;
        const Rect local{fromRight ? r.XMax() - w : r.x, r.y, w, r.height};
        // Rectangle and source are cut by the same fraction, so the picture is uncovered, not
        // squeezed. A quarter from the right of a texture 200 wide reads 50 pixels from 150.
        const Rect src{fromRight ? tex.w * (1 - amount) : 0, 0, tex.w * amount, static_cast<float>(tex.h)};
        out.AddQuad(texture, tex, src, frame, local, color, clip);
        break;
    }
    case ui::Image::FillMethod::Vertical: {
        const bool fromTop = image.FillOrigin() == 1;
        const float h = r.height * amount;
        const Rect local{r.x, fromTop ? r.YMax() - h : r.y, r.width, h};
        // Texture rows start at the top, so filling from the bottom skips the first 1 - amount of
        // them.
        const Rect src{0, fromTop ? 0 : tex.h * (1 - amount), static_cast<float>(tex.w), tex.h * amount};
        out.AddQuad(texture, tex, src, frame, local, color, clip);
        break;
    }
    // Builds a fan around the centre: the start of the sweep on the outline, each corner passed,
    // then the end. Half of a square, clockwise from the bottom, gives centre, bottom, lower left,
    // upper left and top, so three triangles. Beyond half the shape is no longer convex, but a fan
    // that starts at the centre still covers it exactly.
    case ui::Image::FillMethod::Radial360: {
        // Origin 0 bottom, 1 right, 2 top, 3 left; clockwise turns towards smaller angles.
        const float start = std::array<float, 4>{-90, 0, 90, 180}[std::clamp(image.FillOrigin(), 0, 3)];
        // Negative for clockwise, as angles grow counter-clockwise.
        const float sweep = 360 * amount * (image.FillClockwise() ? -1 : 1);
        std::vector<Vec2> points{r.Center()};
        points.push_back(EdgePoint(r, start));
        // Corners passed on the way, so the cut follows the rectangle's outline.
        const float cornerAngles[4] = {
            std::atan2(r.height, r.width) / DEG2RAD, 180 - std::atan2(r.height, r.width) / DEG2RAD,
            -180 + std::atan2(r.height, r.width) / DEG2RAD, -std::atan2(r.height, r.width) / DEG2RAD};
        std::vector<float> passed;
        for (float corner : cornerAngles) {
            // Distance from the start along the sweep direction, in [0, 360).
            float d = (sweep < 0 ? start - corner : corner - start);
            // std::fmod keeps the sign of its argument, hence the added turn and the second fmod.
            // Clockwise from -90 to the corner at 45 is first -135, then 225.
            d = std::fmod(std::fmod(d, 360.0f) + 360.0f, 360.0f);
            // A corner exactly at the start or the end is left out, as those points are added on
            // their own.
            if (d > 0 && d < std::fabs(sweep))
                passed.push_back(d);
        }
        // The corners were tested in a fixed order, but the outline has to meet them in the order
        // of the sweep.
        std::sort(passed.begin(), passed.end());
        for (float d : passed)
            points.push_back(EdgePoint(r, start + (sweep < 0 ? -d : d)));
        points.push_back(EdgePoint(r, start + sweep));
        std::vector<Vec2> uvs;
        // Positions in the rectangle double as texture coordinates, with v turned over because
        // local y points up.
        for (const Vec2& p : points)
            uvs.push_back({(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height});
        out.AddPolygon(texture, points, uvs, frame, color, clip);
        break;
    }
    }
}

// Lays the text out in pixels at canvas scale, gets a texture for it from _texts, and maps that
// texture back into the element's local units so that the element's frame can place, scale and
// turn it.
void FrameBuilder::DrawLabel(const ui::Label& label, DrawList& out) {
    const Color color = label.EffectiveColor();
    if (!(color.a > 0) || label.Text().empty())
        return;
    const ui::RectTransform& rt = label.GetRectTransform();
    const ui::Canvas* root = rt.GetRootCanvas();
    if (!root)
        return;
    const CanvasMap map = MapOf(*root);
    const Frame frame = ElementFrame(rt, map);
    const Rect r = rt.GetRect();
    if (!(frame.ScaleX() > 0) || !(frame.ScaleY() > 0))
        return;
    // Text is laid out at the canvas's scale; the element's own scale and turn (a pulsing button) only
    // scale the drawn quad, so an animated label keeps its texture.
    const float sx = map.scale, sy = map.scale;
    const auto clip = ScreenClip(label);
    if (clip && (clip->w == 0 || clip->h == 0))
        return;

    // Colours are baked into the texture at full opacity; the label's alpha (and its groups') is applied
    // when drawing, so a fade reuses the texture.
    const Color opaque = color.WithAlpha(1);
    // Line breaks and inline sprites carry no colour of their own; only text runs do.
    std::vector<TextRun> runs;
    for (const ui::TextRun& run : ui::RichText::Parse(label.Text(), opaque, label.RichTextEnabled())) {
        if (run.newline)
            runs.push_back({"\n", std::nullopt, {}});
        else if (run.IsSprite())
            runs.push_back({{}, std::nullopt, run.sprite});
        else
            runs.push_back({run.text, run.color, {}});
    }
    TextStyle style;
    style.font = FontOf(label.Font());
    // Layout works in pixels: size 24 on a canvas scaled by 1.5 is asked for at 36. The best-fit
    // limits below are scaled the same way.
    style.fontSize = label.FontSize() * sy;
    style.color = opaque;
    // Both are fractions of the free space, 0 at the left or top and 1 at the right or bottom;
    // anything between counts as centred.
    const float h = ui::HorizontalFraction(label.Alignment()),
                v = ui::VerticalFractionFromTop(label.Alignment());
    style.horizontal = h == 0   ? HorizontalAlignment::Left
                       : h == 1 ? HorizontalAlignment::Right
                                : HorizontalAlignment::Center;
    style.vertical = v == 0   ? VerticalAlignment::Top
                     : v == 1 ? VerticalAlignment::Bottom
                              : VerticalAlignment::Middle;
    style.wrap = label.Wrap();
    style.lineSpacing = label.LineSpacing();
    style.ellipsis = label.Ellipsis();
    style.bestFit = label.BestFit();
    style.minSize = label.BestFitMinSize() * sy;
    style.maxSize = label.BestFitMaxSize() * sy;
    // Whole pixels, and positive even for a mirrored rectangle: 160.2 units at scale 1.5 are
    // 240.3, so the text gets 240.
    const Vec2 box{std::round(std::fabs(r.width) * sx), std::round(std::fabs(r.height) * sy)};
    // A label can name its own sheet for inline sprites through this component; otherwise the
    // default one is used.
    const auto* sheet = label.GetGameObject().GetComponent<TextSpriteSheet>();
    const RenderedText& text = _texts.Get(
        runs, style, box, sheet ? std::string_view(sheet->Sheet()) : SpriteLibrary::DEFAULT_INLINE_SHEET);
    if (!text.texture)
        return;
    const PixelSize size{static_cast<int>(text.layout.size.x), static_cast<int>(text.layout.size.y)};
    // The layout offset runs down from the top left in pixels, the local rectangle up from the
    // lower left in units. At scale 2 in a rectangle 100 high, an offset of 20 and a height of 60
    // put the lower edge at 100 - 80 / 2 = 60 and the upper at 90.
    const Rect local{r.x + text.layout.offset.x / sx,
                     r.YMax() - (text.layout.offset.y + text.layout.size.y) / sy, text.layout.size.x / sx,
                     text.layout.size.y / sy};
    // White leaves the baked colours as they are, so only the label's alpha acts here.
    out.AddQuad(text.texture, size, FullSource(size), frame, local, Color::White().WithAlpha(color.a), clip);
    ++_stats.labels;
}

} // namespace engine::render
