/*
 * Renders vector documents into SDL surfaces through an intermediate cairo surface. The public
 * rasterising calls wrap their drawing in a painter callback and hand it to one shared routine,
 * which checks the size, runs the callback, copies the rows out and converts premultiplied colours
 * to straight alpha. A painter reports failure by returning a non-empty string, which ends up in
 * the caller's reason text with a null surface. Choosing a bucketed size is a separate step: the
 * rasterising calls draw at exactly the size they are given.
 */
#include "engine/render/SvgRasterizer.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <librsvg/rsvg.h>

namespace engine::render {

namespace {

uint64_t g_rasterized = 0;

// Draws the stand-in of a missing picture: a translucent magenta box with a magenta outline and cross.
void DrawPlaceholder(cairo_t* cr, int w, int h) {
    // A sixteenth of the shorter side, but at least one pixel: a 64x32 box gets a 2 pixel line.
    const double line = std::max(1.0, std::min(w, h) / 16.0);
    cairo_set_source_rgba(cr, 1, 0, 1, 0.25);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 0, 1, 1);
    cairo_set_line_width(cr, line);
    // Cairo centres a stroke on its path, so the box is inset by half the line width to keep the
    // outline whole. At 64 wide with a 2 pixel line the path runs from 1 to 63 and the ink from 0
    // to 64.
    cairo_rectangle(cr, line / 2, line / 2, w - line, h - line);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, h);
    cairo_move_to(cr, w, 0);
    cairo_line_to(cr, 0, h);
    cairo_stroke(cr);
}

// Draws the picture into `cr` covering `size` pixels; a null document is a placeholder. Empty when done.
using Painter = std::function<std::string(cairo_t* cr)>;

SurfacePtr Paint(PixelSize size, const Painter& paint, std::string* whyNot);

SurfacePtr Render(const SvgDocument* document, PixelSize size, std::string* whyNot) {
    return Paint(
        size,
        [&](cairo_t* cr) -> std::string {
            if (!document) {
                DrawPlaceholder(cr, size.w, size.h);
                return {};
            }
            // Stretch to the exact size: librsvg keeps the document's aspect inside its viewport, so the
            // viewport stays native and cairo scales.
            const Vec2 native = document->NativeSize();
            // Each axis has its own factor, so a 100x50 picture drawn at 200x200 is scaled by 2
            // and 4.
            cairo_scale(cr, size.w / native.x, size.h / native.y);
            const RsvgRectangle viewport{0, 0, native.x, native.y};
            GError* gerror = nullptr;
            if (rsvg_handle_render_document(document->Handle(), cr, &viewport, &gerror))
                return {};
            // The message is copied into the string before the GError that owns it is freed.
            std::string error = std::string("librsvg: ") + (gerror ? gerror->message : "render failed");
            if (gerror)
                g_error_free(gerror);
            return error;
        },
        whyNot);
}

SurfacePtr Paint(PixelSize size, const Painter& paint, std::string* whyNot) {
    auto fail = [&](std::string reason) -> SurfacePtr {
        if (whyNot)
            *whyNot = std::move(reason);
        return nullptr;
    };
    // Both limits are checked before allocating; a side of 4096 is still accepted, 0 and 4097 are
    // not.
    if (size.w < 1 || size.h < 1 || size.w > SvgRasterizer::MAX_SIDE || size.h > SvgRasterizer::MAX_SIDE)
        return fail("cannot rasterise at " + std::to_string(size.w) + "x" + std::to_string(size.h));

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.w, size.h);
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface rather than null when creation fails, so it is destroyed
        // like a normal one.
        cairo_surface_destroy(target);
        return fail("cairo cannot make a surface of " + std::to_string(size.w) + "x" +
                    std::to_string(size.h));
    }
    cairo_t* cr = cairo_create(target);
    const std::string error = paint(cr);
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before the pixels are read directly below.
    cairo_surface_flush(target);
    if (!error.empty()) {
        cairo_surface_destroy(target);
        return fail(error);
    }

    SurfacePtr out = MakeArgbSurface(size.w, size.h);
    if (!out) {
        cairo_surface_destroy(target);
        return fail(std::string("SDL: ") + SDL_GetError());
    }
    // cairo's ARGB32 is a native-endian 32-bit word with alpha on top, the same layout as SDL's ARGB8888.
    const unsigned char* src = cairo_image_surface_get_data(target);
    const int srcStride = cairo_image_surface_get_stride(target);
    auto* dst = static_cast<unsigned char*>(out->pixels);
    // The two surfaces may pad their rows differently, so rows are copied one by one, each found
    // by its own stride and only the visible pixels taken.
    for (int y = 0; y < size.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * out->pitch);
        std::memcpy(row, src + static_cast<size_t>(y) * srcStride, static_cast<size_t>(size.w) * 4);
        SvgRasterizer::Unpremultiply(row, static_cast<size_t>(size.w));
    }
    cairo_surface_destroy(target);
    // Reached on success alone, so failed attempts are not counted.
    ++g_rasterized;
    return out;
}

} // namespace

int SvgRasterizer::BucketLength(float pixels) {
    // Written as a negated comparison so that NaN also lands here instead of reaching the integer
    // conversion below.
    if (!(pixels > MIN_SIDE))
        return MIN_SIDE;
    if (pixels >= MAX_SIDE)
        return MAX_SIDE;
    // Steps of 1/8 octave: within each power-of-two range [P, 2P) the buckets are P * (1 + k/8).
    const int needed = static_cast<int>(std::ceil(pixels - 1e-3f));
    // Finds the largest power of two not above the needed length, starting from MIN_SIDE.
    int power = MIN_SIDE;
    while (power * 2 <= needed)
        power *= 2;
    // Below 16 an eighth of the power is 1 at 8 and truncates to 0 at 4, which would divide by
    // zero. From 16 on the length is rounded up to a step: 100 has power 64 and step 8 and becomes
    // 104, while 127 becomes 128, the start of the next octave.
    if (power >= 16) {
        const int step = power / 8;
        return std::min(MAX_SIDE, (needed + step - 1) / step * step);
    }
    return needed; // small pictures: exact
}

PixelSize SvgRasterizer::BucketSize(Vec2 native, Vec2 wanted) {
    if (!(native.x > 0) || !(native.y > 0))
        return {MIN_SIDE, MIN_SIDE};
    // The larger ratio wins so that both sides are covered, and the absolute values let mirrored
    // (negative) sizes work. Native 200x100 wanted at 100x30 gives 0.5, a longer side of 100,
    // bucket 104 and a result of 104x52.
    const float scale = std::max(std::fabs(wanted.x) / native.x, std::fabs(wanted.y) / native.y);
    const float longest = std::max(native.x, native.y);
    const int bucket = BucketLength(longest * scale);
    const float k = bucket / longest;
    // The lower clamp keeps the short side of a very thin picture from rounding to 0, a size that
    // rasterising refuses.
    return {std::clamp(static_cast<int>(std::lround(native.x * k)), 1, MAX_SIDE),
            std::clamp(static_cast<int>(std::lround(native.y * k)), 1, MAX_SIDE)};
}

SurfacePtr SvgRasterizer::Rasterize(const Sprite& sprite, PixelSize size, std::string* whyNot) {
    return Render(sprite.Document(), size, whyNot);
}

SurfacePtr SvgRasterizer::RasterizeSliced(const Sprite& sprite, PixelSize size, const SpriteBorder& border,
                                          std::string* whyNot) {
    const SvgDocument* document = sprite.Document();
    // Without a document there is nothing to slice, so the placeholder is drawn and the border is
    // ignored.
    if (!document)
        return Render(nullptr, size, whyNot);
    const Vec2 native = document->NativeSize();
    const SpriteBorder src = sprite.Border();
    // Whole output pixels for the cuts, so pieces meet without antialiased seams.
    const double dx[4] = {0, std::round(border.left), size.w - std::round(border.right),
                          static_cast<double>(size.w)};
    const double dy[4] = {0, std::round(border.top), size.h - std::round(border.bottom),
                          static_cast<double>(size.h)};
    const double sx[4] = {0, src.left, native.x - src.right, native.x};
    const double sy[4] = {0, src.top, native.y - src.bottom, native.y};
    return Paint(
        size,
        [&](cairo_t* cr) -> std::string {
            const RsvgRectangle viewport{0, 0, native.x, native.y};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
                    const double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
                    // A zero border gives a piece without area, which would also mean dividing by
                    // zero in the scale below.
                    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
                        continue;
                    cairo_save(cr);
                    cairo_rectangle(cr, dx[col], dy[row], dw, dh);
                    cairo_clip(cr);
                    // The calls apply to the art in reverse order: the source cut moves to the
                    // origin, is scaled to the piece, then moves to its place. The clip was set
                    // before them, so it is in output pixels.
                    cairo_translate(cr, dx[col], dy[row]);
                    cairo_scale(cr, dw / sw, dh / sh);
                    cairo_translate(cr, -sx[col], -sy[row]);
                    GError* gerror = nullptr;
                    const bool ok = rsvg_handle_render_document(document->Handle(), cr, &viewport, &gerror);
                    cairo_restore(cr);
                    if (!ok) {
                        std::string error =
                            std::string("librsvg: ") + (gerror ? gerror->message : "render failed");
                        if (gerror)
                            g_error_free(gerror);
                        return error;
                    }
                }
            return {};
        },
        whyNot);
}

SurfacePtr SvgRasterizer::Rasterize(const SvgDocument& document, PixelSize size, std::string* whyNot) {
    return Render(&document, size, whyNot);
}

void SvgRasterizer::Unpremultiply(uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        // A fully transparent pixel has no colour to recover, and dividing by its alpha is
        // impossible.
        if (a == 0) {
            pixels[i] = 0;
        } else if (a < 255) {
            // Division rounded to nearest: a channel of 64 at alpha 128 becomes 128. The cap
            // covers a channel that exceeds its alpha.
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            pixels[i] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
}

uint64_t SvgRasterizer::RasterizeCount() {
    return g_rasterized;
}

} // namespace engine::render
