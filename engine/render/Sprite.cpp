/*
 * Builds immutable sprites, either from a parsed document, whose size, border and optional hints
 * are copied in, or as placeholders without one. The missing document is what marks a placeholder.
 */
#include "engine/render/Sprite.h"

#include <atomic>
#include <stdexcept>

namespace engine::render {

namespace {
// Ids start at 1, and the atomic counter keeps them distinct even when sprites are created on
// several threads.
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Sprite::Sprite(std::string path, std::string name, std::string sheet,
               std::shared_ptr<const SvgDocument> document)
    : _path(std::move(path)), _name(std::move(name)), _sheet(std::move(sheet)), _id(NextId()),
      _document(std::move(document)) {
    // Describe reads the members, which are already filled; the parameters have been moved from by
    // now.
    if (!_document)
        throw std::invalid_argument("Sprite: no document for " + Describe());
    _nativeSize = _document->NativeSize();
    _border = _document->Border();
    if (auto pivot = _document->Pivot())
        _pivot = *pivot;
    if (auto ppu = _document->PixelsPerUnit())
        _pixelsPerUnit = *ppu;
}

Sprite::Sprite(std::string path, std::string name, std::string sheet, Vec2 size)
    : _path(std::move(path)), _name(std::move(name)), _sheet(std::move(sheet)), _id(NextId()),
      _nativeSize(size) {}

std::shared_ptr<Sprite> Sprite::MakePlaceholder(std::string path, std::string name, std::string sheet,
                                                Vec2 size) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0) || !(size.y > 0))
        throw std::invalid_argument("Sprite: placeholder size must be positive");
    return std::shared_ptr<Sprite>(new Sprite(std::move(path), std::move(name), std::move(sheet), size));
}

std::string Sprite::Describe() const {
    std::string out = _path.empty() ? _name : _path + "/" + _name;
    if (!_sheet.empty())
        out += " [" + _sheet + "]";
    return out;
}

} // namespace engine::render
