/*
 * Measures a label's text by laying it out with real glyphs and remembering the answer. Once
 * Install has handed Measure to the label class, a call turns the label's settings and text into a
 * string key and returns the remembered size if there is one. Otherwise it parses the text into
 * runs, lays them out at a whole pixel size and scales the bounds back. One table serves all
 * labels, so whatever is read from a label and affects its size must also be in the key.
 */
#include "engine/render/TextMeasurer.h"

#include "engine/core/GameObject.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextSpriteSheet.h"
#include "engine/ui/Label.h"

#include <cctype>
#include <fmt/format.h>
#include <unordered_map>

namespace engine::render {

namespace {

// Layouts ask for the same sizes every frame; answers are remembered (bounded).
std::unordered_map<std::string, Vec2>& Memo() {
    static std::unordered_map<std::string, Vec2> memo;
    return memo;
}
constexpr size_t MEMO_LIMIT = 4096;

// Matches "bold" anywhere in the name, whatever its case: "Title-SemiBold" gives Bold.
FontStyle FontOf(const std::string& name) {
    std::string lower(name);
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("bold") != std::string::npos ? FontStyle::Bold : FontStyle::Regular;
}

} // namespace

bool TextMeasurer::Install() {
    if (FontLibrary::FontFile(FontStyle::Regular).empty())
        return false;
    ui::Label::SetMeasurer(&TextMeasurer::Measure);
    return true;
}

Vec2 TextMeasurer::Measure(const ui::Label& label, float fontSize, float maxWidth) {
    const bool wrap = label.Wrap() && maxWidth > 0;
    const auto* sheetComponent = label.GetGameObject().GetComponent<TextSpriteSheet>();
    const std::string sheet =
        sheetComponent ? sheetComponent->Sheet() : std::string(SpriteLibrary::DEFAULT_INLINE_SHEET);
    // The width enters the key only when wrapping, so unwrapped calls with different widths share
    // one entry. The text goes last because it may itself contain the separator.
    std::string key =
        fmt::format("{}|{:.2f}|{:.2f}|{}|{}|{:.3f}|{}|", label.Font(), fontSize, wrap ? maxWidth : 0.0f,
                    label.RichTextEnabled(), wrap, label.LineSpacing(), sheet);
    key += label.Text();
    auto& memo = Memo();
    if (auto found = memo.find(key); found != memo.end())
        return found->second;

    std::vector<TextRun> runs;
    for (const ui::TextRun& run :
         ui::RichText::Parse(label.Text(), Color::White(), label.RichTextEnabled())) {
        if (run.newline)
            runs.push_back({"\n", std::nullopt, {}});
        else if (run.IsSprite())
            runs.push_back({{}, std::nullopt, run.sprite});
        else
            runs.push_back({run.text, std::nullopt, {}});
    }
    TextStyle style;
    style.font = FontOf(label.Font());
    style.wrap = wrap;
    style.lineSpacing = label.LineSpacing();
    constexpr float UNBOUNDED = 1e6f;
    auto sprites = [&sheet](const std::string& name) -> std::shared_ptr<const Sprite> {
        return SpriteLibrary::LoadFromSheet(sheet, name);
    };
    const TextLayoutResult layout =
        TextLayout::LayoutAtSize(runs, style, {wrap ? maxWidth : UNBOUNDED, UNBOUNDED}, sprites,
                                 static_cast<int>(std::lround(fontSize)));
    // Measured at whole pixel sizes; scaled back to the size asked for.
    const float k = layout.fontPixels > 0 ? fontSize / layout.fontPixels : 1;
    // Asked for 20.4, the layout runs at 20 pixels; k is then 1.02, and bounds 100 wide are
    // reported as 102.
    const Vec2 size = layout.size * k;
    // Clearing comes before the insert, so the newest answer survives.
    if (memo.size() >= MEMO_LIMIT)
        memo.clear();
    memo.emplace(std::move(key), size);
    return size;
}

} // namespace engine::render
