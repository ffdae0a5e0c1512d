/*
 * Measures a label's text and settles the font size it is drawn at. Measurement meets in Measure,
 * which asks the installed measurer, or Estimate when there is none, and keeps the last result in
 * the label. ResolvedFontSize calls it for one candidate size after another, and the preferred
 * sizes call it again with the size found. The measurer and its generation counter are shared by
 * all labels.
 */
#include "engine/ui/Label.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

namespace {

Label::Measurer& CustomMeasurer() {
    static Label::Measurer measurer;
    return measurer;
}

// Bumped when the measurer changes, so cached sizes of the old one are not reused.
unsigned& MeasurerGeneration() {
    static unsigned generation = 1;
    return generation;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so "é" in two bytes counts
// once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Estimated size: widths per line, wrapped by whole runs of characters (not by words).
Vec2 Estimate(const Label& label, float fontSize, float maxWidth) {
    const float charWidth = fontSize * Label::ESTIMATED_CHAR_WIDTH;
    const float lineHeight = fontSize * Label::LINE_HEIGHT * label.LineSpacing();
    float widest = 0;
    int lines = 0;
    float lineWidth = 0;
    auto endLine = [&] {
        // A 250 wide line in a 100 limit takes ceil(2.5) = 3 lines and reports a width of 100.
        if (label.Wrap() && maxWidth > 0 && lineWidth > maxWidth) {
            lines += static_cast<int>(std::ceil(lineWidth / maxWidth));
            widest = std::max(widest, maxWidth);
        } else {
            lines += 1;
            widest = std::max(widest, lineWidth);
        }
        lineWidth = 0;
    };
    for (const TextRun& r : label.Runs()) {
        if (r.newline)
            endLine();
        else if (r.IsSprite())
            lineWidth += fontSize;
        else
            lineWidth += charWidth * static_cast<float>(CodePoints(r.text));
    }
    // The last line has no newline run after it, so it is closed here; without runs the result is
    // still one line high.
    endLine();
    return {widest, lineHeight * static_cast<float>(lines)};
}

} // namespace

void Label::SetFontSize(float size) {
    // Written as a negation so that NaN is refused too.
    if (!(size > 0))
        throw std::invalid_argument("font size must be positive");
    _fontSize = size;
}

void Label::SetBestFit(bool enabled, float minSize, float maxSize) {
    if (!(minSize > 0 && minSize <= maxSize))
        throw std::invalid_argument("best fit needs 0 < min size <= max size");
    _bestFit = enabled;
    _bestFitMin = minSize;
    _bestFitMax = maxSize;
}

float Label::ResolvedFontSize() const {
    if (!_bestFit)
        return _fontSize;
    const Vec2 box = GetRectTransform().Size();
    // Sizes shrink the text monotonically, so the first size from the top that fits is the largest.
    for (float size = std::floor(_bestFitMax); size > _bestFitMin; size -= 1) {
        // With limits 10 and 40 this tries 40, 39 and so on down to 11; 10 is then returned
        // unmeasured, even if the text overflows at it.
        const Vec2 m = Measure(size, box.x);
        if (m.x <= box.x + 1e-3f && m.y <= box.y + 1e-3f)
            return size;
    }
    return _bestFitMin;
}

std::vector<TextRun> Label::Runs() const {
    return RichText::Parse(_text, GetColor(), _richText);
}

std::string Label::GetParsedText() const {
    return RichText::VisibleText(Runs());
}

Vec2 Label::Measure(float fontSize, float maxWidth) const {
    if (!_wrap)
        maxWidth = 0; // the width limit only matters when wrapping
    MeasureCache& c = _cache;
    // Anything else a measurer reads from the label has to join this key, or a stale size is
    // returned.
    if (c.valid && c.measurer == MeasurerGeneration() && c.fontSize == fontSize && c.maxWidth == maxWidth &&
        c.lineSpacing == _lineSpacing && c.wrap == _wrap && c.richText == _richText && c.text == _text &&
        c.font == _font)
        return c.result;
    const Vec2 result =
        CustomMeasurer() ? CustomMeasurer()(*this, fontSize, maxWidth) : Estimate(*this, fontSize, maxWidth);
    c = MeasureCache{
        _text, _font, fontSize, maxWidth, _lineSpacing, _wrap, _richText, true, MeasurerGeneration(), result};
    return result;
}

void Label::SetMeasurer(Measurer measurer) {
    CustomMeasurer() = std::move(measurer);
    // Makes the cached size of every label stale without visiting them.
    ++MeasurerGeneration();
}

float Label::PreferredWidth() const {
    return Measure(ResolvedFontSize()).x;
}

float Label::PreferredHeight() const {
    // The height depends on the current width, so a wrapping label needs its width laid out first.
    const float width = _wrap ? GetRectTransform().Size().x : 0;
    return Measure(ResolvedFontSize(), width).y;
}

} // namespace engine::ui
