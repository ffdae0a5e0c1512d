#pragma once
// A parsed SVG file, kept for rasterising at whatever pixel size the screen needs.
//
// Besides width and height (the native size in pixels), the root <svg> element may carry hints for the
// game's use of the picture, all optional:
//   data-slice="top right bottom left"   borders in native pixels that stay unscaled when the picture
//                                        is drawn as a 9-patch (one, two or four numbers as in CSS)
//   data-pivot="x y"                     the anchor point, 0..1 from the lower-left corner (default 0.5 0.5)
//   data-pixels-per-unit="100"           native pixels per world unit (default 100)
#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct _RsvgHandle;

namespace engine::render {

// Widths of the borders of a 9-patch picture, in native pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const SpriteBorder&) const = default;
};

class SvgDocument {
public:
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // Parses `file`; null with the reason in `whyNot` when it cannot be read or parsed, or has no size.
    static std::shared_ptr<SvgDocument> Load(const std::filesystem::path& file,
                                             std::string* whyNot = nullptr);
    // Parses SVG text (tests, pictures drawn in code).
    static std::shared_ptr<SvgDocument> Parse(const std::string& text, std::string* whyNot = nullptr);

    Vec2 NativeSize() const { return _size; }
    SpriteBorder Border() const { return _border; }
    std::optional<Vec2> Pivot() const { return _pivot; }
    std::optional<float> PixelsPerUnit() const { return _pixelsPerUnit; }
    _RsvgHandle* Handle() const { return _handle; }

private:
    SvgDocument() = default;
    static std::shared_ptr<SvgDocument> Build(_RsvgHandle* handle, const std::string& text,
                                              const std::string& origin, std::string* whyNot);

    _RsvgHandle* _handle = nullptr;
    Vec2 _size;
    SpriteBorder _border;
    std::optional<Vec2> _pivot;
    std::optional<float> _pixelsPerUnit;
};

} // namespace engine::render
