#pragma once
// What a player on a small phone could not read or hit, found on the screen as it stands: every
// visible label whose text is drawn too small, whose text runs out of its own box, and every visible
// control too small for a finger; and, inside one window, buttons that stick out of it and texts that
// lie on top of each other. Each finding is one line naming the element's path, so a failing test
// lists every offender at once.
//
//   const auto offenders = engine::test::ScreenAudit(Driver()).Readability();
//   EXPECT_TRUE(offenders.empty()) << engine::test::ScreenAudit::Join(offenders);
//
// Sizes are in screen pixels: at 360 x 640 a text under 12 px (36 px of the 1080 x 1920 reference)
// is hard to read, and a control under 48 px (the 48 dp of the phone guidelines) is hard to hit.
// Elements that are hidden, transparent, clipped away or covered by something drawn above them (the
// menu under a popup's backdrop) are not seen, so they are not judged.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/UiAutomation.h"

#include <string>
#include <vector>

namespace engine::test {

class ScreenAudit {
public:
    static constexpr float MIN_TEXT_PIXELS = 12;
    static constexpr float MIN_TARGET_PIXELS = 48;
    // Text may overhang its box by this much (antialiasing, a glyph's side bearing).
    static constexpr float OVERHANG_PIXELS = 2;
    // A greyed-out button still says what it is (3:1, the guidelines' ratio for large text).
    static constexpr float DISABLED_MIN_RATIO = 3;

    explicit ScreenAudit(const ui::UiAutomation& driver) : _driver(driver) {}

    // Every visible label drawn smaller than `minTextPixels` (its font size on screen), every label
    // whose text does not fit its own box, and every visible interactable control narrower or lower
    // than `minTargetPixels`; only under `root` when one is given.
    std::vector<std::string> Readability(const GameObject* root = nullptr,
                                         float minTextPixels = MIN_TEXT_PIXELS,
                                         float minTargetPixels = MIN_TARGET_PIXELS) const;

    // Visible controls and texts under `window` that are not inside its rectangle drawn in by `inset`
    // reference pixels (the frame line of its picture).
    std::vector<std::string> OutsideOf(const GameObject& window, float inset = 0) const;
    // Captions of visible buttons whose colour stands out from the middle of the button's picture, as
    // tinted, by a contrast ratio under `minRatio` (the ratio of the web's accessibility guidelines:
    // 4.5 for ordinary text); a disabled button's caption (a price too high) under DISABLED_MIN_RATIO.
    std::vector<std::string> LowContrastCaptions(const GameObject* root = nullptr,
                                                 float minRatio = 4.5f) const;
    // The contrast ratio of two colours, 1 (equal) to 21 (black on white); alpha is ignored.
    static float ContrastRatio(Color a, Color b);

    // Pairs of visible labels under `root` whose drawn texts overlap.
    std::vector<std::string> OverlappingTexts(const GameObject& root) const;

    // The screen rectangle (pixels, y up from the bottom) that a label's text takes, aligned in its box.
    Rect TextRect(const GameObject& label) const;
    // An element's rectangle in screen pixels.
    Rect ScreenRect(const GameObject& element) const;
    // Seen by a player: visible and not covered at its centre.
    bool Seen(const GameObject& element) const;

    static std::string Join(const std::vector<std::string>& lines);

private:
    std::vector<GameObject*> Walk(const GameObject* root) const;

    const ui::UiAutomation& _driver;
};

} // namespace engine::test
