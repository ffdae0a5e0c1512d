/*
 * Assembles the two crystal widgets from plain rects, images and labels, then hands pointers to
 * those children to the widget component through CurrencyViewData. The builders only lay things
 * out and set the starting type or price; the texts begin empty. Sizes follow from the height
 * passed in, so a widget of another size keeps its proportions.
 */
#include "app/scenes/CurrencyWidgetsBuilder.h"

#include "app/scenes/SceneColors.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/WidgetBuilders.h"

namespace game::CurrencyWidgetsBuilder {

using namespace engine;
using namespace engine::ui;
namespace wb = WidgetBuilders;

CurrencyPanel& BuildCurrencyPanel(GameObject& parent, const std::string& name, Vec2 position,
                                  Enums::CurrencyType type, Vec2 size) {
    auto& rect = wb::BuildRect(parent, name, size, position);
    GameObject& object = rect.GetGameObject();
    auto& pill = object.AddComponent<Image>();
    pill.SetSprite("CurrencyPanel");
    pill.SetType(Image::Type::Sliced);
    pill.SetRaycastTarget(false);

    const float iconSize = size.y * 0.9f;
    // For the default height of 120 the icon is 108 square and sits 48.6 in from the pill's left
    // end. That is less than half its width, so with a central pivot it reaches slightly past the
    // end.
    auto& iconRect = wb::BuildRect(object, "Icon", {iconSize, iconSize});
    iconRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    iconRect.SetAnchoredPosition({iconSize * 0.45f, 0});
    auto& icon = iconRect.GetGameObject().AddComponent<Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);

    auto& value = wb::BuildLabel(object, "Value", "", size.y * 0.5f, size);
    // The left inset grows with the icon (118 at the default size), so a long value cannot run
    // under the picture.
    RectTransform::Ensure(value.GetGameObject()).Stretch(iconSize + 10, 6, 28, 6);
    value.SetAlignment(TextAnchor::MiddleRight);
    value.SetColor(SceneColors::LIGHT_TEXT);
    value.SetFont("DejaVu Sans Bold");
    value.SetWrap(false);

    auto& panel = object.AddComponent<CurrencyPanel>();
    CurrencyViewData data;
    data.CurrencyType = type;
    data.CurrencyValueText = &value;
    data.CurrencyIcon = &icon;
    panel.SetCurrencyViewData(data);
    return panel;
}

ButtonWithCurrencyCost& BuildCurrencyCostButton(GameObject& parent, const std::string& name, int cost,
                                                Vec2 size, Vec2 position, const std::string& sprite) {
    auto& rect = wb::BuildRect(parent, name, size, position);
    GameObject& object = rect.GetGameObject();
    auto& image = object.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetType(Image::Type::Sliced);
    auto& button = object.AddComponent<Button>();
    // Short of the price, the button keeps its shape but fades, so the price stays readable: a light
    // grey keeps its dark caption clear of the face.
    ColorBlock colors = button.Colors();
    colors.disabled = Color::FromRGBA8(205, 205, 215, 230);
    button.SetColors(colors);
    object.AddComponent<ControlGroup>();
    auto& costButton = object.AddComponent<ButtonWithCurrencyCost>();
    // The positive click of a purchase; the refusal plays the negative one itself.
    object.AddComponent<ButtonClickSound>();
    auto& label = wb::BuildLabel(object, "Label", "", size.y * 0.42f, size);
    RectTransform::Ensure(label.GetGameObject()).Stretch(16, 8, 16, 14);
    label.SetColor(wb::CaptionColorOn(sprite));
    label.SetFont(wb::CAPTION_FONT);
    label.SetWrap(false);
    // The price stays on one line, so a long one shrinks instead of breaking. The upper limit
    // repeats the size the label was built with: 63 on a button 150 high.
    label.SetBestFit(true, wb::MIN_TEXT_SIZE, size.y * 0.42f);
    costButton.SetLabel(&label);

    // Only the text is filled in: the price label shows its icon inline, so there is no separate
    // image to pass.
    CurrencyViewData data;
    data.CurrencyValueText = &label;
    costButton.SetCurrencyViewData(data);
    // The price is set last, when the button already has its label and view data.
    costButton.SetNewCurrencyCost(cost);
    return costButton;
}

} // namespace game::CurrencyWidgetsBuilder
