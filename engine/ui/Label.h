#pragma once
// A text label: plain text or the game's markup (RichText.h), with a font size, alignment, wrapping and
// best fit. No glyphs are drawn here; a renderer reads Runs() and the settings, and can install a text
// measurer with real font metrics. Until then sizes are estimated (ESTIMATED_CHAR_WIDTH of the font
// size per character, one font size per icon, LINE_HEIGHT font sizes per line), which is enough for
// layouts to order and stack labels.
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class Label : public Graphic, public ILayoutElement {
public:
    static constexpr float ESTIMATED_CHAR_WIDTH = 0.55f;
    static constexpr float LINE_HEIGHT = 1.2f;
    // Size of `label`'s runs at `fontSize`, wrapped to `maxWidth` when positive and wrapping is on.
    using Measurer = std::function<Vec2(const Label& label, float fontSize, float maxWidth)>;

    Label() = default;
    explicit Label(std::string text) : _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    // Throws std::invalid_argument unless positive.
    void SetFontSize(float size);
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool value) { _richText = value; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    // A line too wide for the rectangle (after best fit, at its smallest) is drawn cut with "…" at its
    // end. Text() and the measured size stay those of the whole text.
    bool Ellipsis() const { return _ellipsis; }
    void SetEllipsis(bool value) { _ellipsis = value; }

    // Best fit: the largest whole font size in [min, max] at which the text fits the rectangle.
    bool BestFit() const { return _bestFit; }
    // Throws std::invalid_argument unless 0 < min <= max.
    void SetBestFit(bool enabled, float minSize, float maxSize);
    float BestFitMinSize() const { return _bestFitMin; }
    float BestFitMaxSize() const { return _bestFitMax; }
    // The size the text is drawn at: FontSize(), or the best-fit size.
    float ResolvedFontSize() const;

    // The parsed text with the label's colour as base colour.
    std::vector<TextRun> Runs() const;
    // What a reader sees: tags removed, line breaks as "\n", icons as "[name]" (RichText::VisibleText).
    std::string GetParsedText() const;

    // Measured size at `fontSize` (default: the resolved size), wrapped to `maxWidth` if positive.
    Vec2 Measure(float fontSize, float maxWidth = 0) const;
    // Replaces the estimate with real metrics; an empty function restores the estimate.
    static void SetMeasurer(Measurer measurer);

    // ILayoutElement: the preferred size is the measured text (height wrapped to the current width).
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    // The last measurement: layouts ask for the same size many times per rebuild.
    struct MeasureCache {
        std::string text, font;
        float fontSize = 0, maxWidth = 0, lineSpacing = 0;
        bool wrap = false, richText = false, valid = false;
        unsigned measurer = 0;
        Vec2 result;
    };

    std::string _text;
    std::string _font;
    float _fontSize = 40;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _richText = true;
    float _lineSpacing = 1;
    bool _ellipsis = false;
    bool _bestFit = false;
    float _bestFitMin = 10;
    float _bestFitMax = 40;
    mutable MeasureCache _cache;
};

} // namespace engine::ui
