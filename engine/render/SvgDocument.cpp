/*
 * Loads SVG through librsvg and gathers the metadata a sprite needs. Load and Parse each produce a
 * handle plus the raw text, and both end in Build, which settles the size and then reads the
 * optional data-slice, data-pivot and data-pixels-per-unit attributes from the root tag. The
 * attributes are searched for in the raw text, separately from librsvg's own parsing. A malformed
 * attribute fails the whole document with a reason instead of being ignored.
 */
#include "engine/render/SvgDocument.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <librsvg/rsvg.h>
#include <sstream>
#include <vector>

namespace engine::render {

namespace {

void SetReason(std::string* whyNot, std::string reason) {
    if (whyNot)
        *whyNot = std::move(reason);
}

// The text of the root element's start tag, comments and the XML declaration skipped.
std::string RootTag(const std::string& text) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        // Comments are skipped as a whole because they may contain tags. The search resumes at the
        // closing "-->", and an unclosed comment means there is no root tag.
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos)
                return {};
            continue;
        }
        // For a declaration or DOCTYPE it is enough to step past its '<' and look for the next
        // one.
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            ++at;
            continue;
        }
        // The returned text starts with '<' and leaves out the closing '>'.
        const size_t end = text.find('>', at);
        return end == std::string::npos ? std::string{} : text.substr(at, end - at);
    }
    return {};
}

// The value of `name="..."` (or '...') in a tag: the name after white space, white space allowed
// around the '='. Searched by hand: a regular expression built per call cost more than the rest of
// loading a picture's metadata.
std::optional<std::string> Attribute(const std::string& tag, const char* name) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto quote = [](char c) { return c == '"' || c == '\''; };
    const size_t length = std::strlen(name);
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // The name must follow white space, so "data-pivot" is not found inside "my-data-pivot".
        // The '=' check below does the same for longer names such as "data-pivot-x".
        if (at == 0 || !space(tag[at - 1]))
            continue;
        size_t i = at + length;
        while (i < tag.size() && space(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && space(tag[i]))
            ++i;
        if (i >= tag.size() || !quote(tag[i]))
            continue;
        const size_t start = i + 1;
        size_t end = start;
        while (end < tag.size() && !quote(tag[end]))
            ++end;
        if (end >= tag.size())
            continue;
        return tag.substr(start, end - start);
    }
    return std::nullopt;
}

// Numbers are separated by white space only. "1,2" is refused because stof stops at the comma and
// `used` is 1 of 3 characters. Empty text gives an empty list, not a failure, so callers check the
// count.
std::optional<std::vector<float>> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<float> out;
    std::string word;
    while (in >> word) {
        try {
            size_t used = 0;
            const float v = std::stof(word, &used);
            if (used != word.size() || !std::isfinite(v))
                return std::nullopt;
            out.push_back(v);
        } catch (const std::exception&) {
            // stof throws for a word that is no number and for one out of float's range, such as
            // "1e50".
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

// The document holds the handle's reference. The check is needed because g_object_unref does not
// accept null.
SvgDocument::~SvgDocument() {
    if (_handle)
        g_object_unref(_handle);
}

std::shared_ptr<SvgDocument> SvgDocument::Load(const std::filesystem::path& file, std::string* whyNot) {
    // Opening the file first lets a missing file be told apart from one that is not valid SVG.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SetReason(whyNot, "no file " + file.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    GError* error = nullptr;
    // From the file rather than the bytes, so references relative to it resolve.
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        SetReason(whyNot, file.string() + " is not valid SVG: " + (error ? error->message : "unknown error"));
        // The message has been copied into the reason by now; the GError belongs to this function
        // and must be freed here.
        if (error)
            g_error_free(error);
        return nullptr;
    }
    return Build(handle, text.str(), file.string(), whyNot);
}

std::shared_ptr<SvgDocument> SvgDocument::Parse(const std::string& text, std::string* whyNot) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle) {
        SetReason(whyNot, std::string("not valid SVG: ") + (error ? error->message : "unknown error"));
        if (error)
            g_error_free(error);
        return nullptr;
    }
    return Build(handle, text, "SVG text", whyNot);
}

// Takes over the caller's reference to `handle`, on failure too. `origin` only serves to begin the
// messages.
std::shared_ptr<SvgDocument> SvgDocument::Build(_RsvgHandle* handle, const std::string& text,
                                                const std::string& origin, std::string* whyNot) {
    std::shared_ptr<SvgDocument> doc(new SvgDocument());
    // Stored before any check, so each early return below releases the handle through the
    // destructor.
    doc->_handle = handle;
    // Must come before the size is asked for, as physical units depend on it: a width of 1in
    // becomes 96 pixels.
    rsvg_handle_set_dpi(handle, 96);

    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // No absolute width/height: fall back to the viewBox.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        // A viewBox of "0 0 64 32" gives 64 by 32 pixels. Without one, w and h may still be zero
        // and the check below refuses the picture.
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    // The negated comparisons also catch NaN. A positive size matters to Sprite, whose Aspect
    // divides by the height.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        SetReason(whyNot, origin + " has no size (give the <svg> element width and height or a viewBox)");
        return nullptr;
    }
    doc->_size = {static_cast<float>(w), static_cast<float>(h)};

    const std::string tag = RootTag(text);
    if (auto slice = Attribute(tag, "data-slice")) {
        auto v = Numbers(*slice);
        if (!v || v->empty() || v->size() == 3 || v->size() > 4) {
            SetReason(whyNot, origin + ": data-slice wants 1, 2 or 4 numbers, got \"" + *slice + "\"");
            return nullptr;
        }
        const auto& n = *v;
        // The order is that of CSS shorthands: top, right, bottom, left, with missing values taken
        // from the opposite side. "10 20" gives top and bottom 10, left and right 20. Three
        // numbers were refused above.
        const float top = n[0], right = n.size() > 1 ? n[1] : n[0];
        const float bottom = n.size() > 2 ? n[2] : n[0], left = n.size() > 3 ? n[3] : right;
        // Opposite borders may meet but not overlap: on a picture 64 wide, left 40 and right 24
        // pass, while left 40 and right 30 make 70 and fail.
        if (top < 0 || right < 0 || bottom < 0 || left < 0 || left + right > w || top + bottom > h) {
            SetReason(whyNot, origin + ": data-slice \"" + *slice + "\" does not fit the picture");
            return nullptr;
        }
        // The stored order differs from the attribute's: left, bottom, right, top.
        doc->_border = {left, bottom, right, top};
    }
    // When the attribute is absent, `_pivot` is left untouched. The values are not limited to
    // 0..1.
    if (auto pivot = Attribute(tag, "data-pivot")) {
        auto v = Numbers(*pivot);
        if (!v || v->size() != 2) {
            SetReason(whyNot, origin + ": data-pivot wants two numbers, got \"" + *pivot + "\"");
            return nullptr;
        }
        doc->_pivot = Vec2{(*v)[0], (*v)[1]};
    }
    if (auto ppu = Attribute(tag, "data-pixels-per-unit")) {
        auto v = Numbers(*ppu);
        // Zero must be refused because Sprite::WorldSize divides by this number.
        if (!v || v->size() != 1 || !((*v)[0] > 0)) {
            SetReason(whyNot,
                      origin + ": data-pixels-per-unit wants one positive number, got \"" + *ppu + "\"");
            return nullptr;
        }
        doc->_pixelsPerUnit = (*v)[0];
    }
    return doc;
}

} // namespace engine::render
