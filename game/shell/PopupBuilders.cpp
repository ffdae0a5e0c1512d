/*
 * Assembles popups from a shared frame of root, backdrop and panel. The two named builders pass
 * their class and button choice to BuildPopup, which calls BuildWindowFrame, adds body and buttons
 * to the panel, then attaches the window component to the root.
 */
#include "game/shell/PopupBuilders.h"

#include "engine/ui/RectTransform.h"

namespace game::PopupBuilders {

using namespace engine;
using namespace engine::ui;

WindowParts BuildWindowFrame(GameObject& parent, const std::string& name, Vec2 panelSize,
                             const std::string& title) {
    WindowParts parts;
    auto& rootRect = WidgetBuilders::BuildStretched(parent, name);
    parts.root = &rootRect.GetGameObject();
    parts.controlGroup = &parts.root->AddComponent<ControlGroup>();

    // Made before the panel: later siblings draw on top, so the panel covers the dimming.
    auto& backdropRect = WidgetBuilders::BuildStretched(*parts.root, "Backdrop");
    auto& backdrop = backdropRect.GetGameObject().AddComponent<Image>();
    backdrop.SetColor(Color(0, 0, 0, 0.6f));
    parts.closeArea = &backdropRect.GetGameObject().AddComponent<Button>();
    // A dim backdrop does not brighten when pressed.
    ColorBlock colors;
    colors.highlighted = colors.pressed = Color::White();
    parts.closeArea->SetColors(colors);

    auto& panelRect = WidgetBuilders::BuildRect(*parts.root, "Panel", panelSize);
    parts.panel = &panelRect.GetGameObject();
    auto& panelImage = parts.panel->AddComponent<Image>();
    panelImage.SetSprite("PopupPanel");
    panelImage.SetType(Image::Type::Sliced);

    // For a 900 x 640 panel this gives a label 820 x 110 at height 640 / 2 - 85 = 235.
    parts.title = &WidgetBuilders::BuildLabel(*parts.panel, "Title", title, 64, {panelSize.x - 80, 110},
                                              {0, panelSize.y / 2 - 85});
    return parts;
}

GameObject& BuildPopupsCanvas(World& world, const std::string& name) {
    auto& canvas = WidgetBuilders::BuildCanvas(world, name, POPUPS_SORTING_ORDER);
    canvas.GetGameObject().AddComponent<PopupsCanvas>();
    return canvas.GetGameObject();
}

// Without a decline button, confirm sits at x = 0.
OKPopupWindow& BuildOKPopup(GameObject& parent, const std::string& name) {
    return BuildPopup<OKPopupWindow>(parent, name, false);
}

// Confirm goes to x = -200 and decline to 200; at 360 wide each, that leaves 40 between them.
YesNoPopupWindow& BuildYesNoPopup(GameObject& parent, const std::string& name) {
    return BuildPopup<YesNoPopupWindow>(parent, name, true);
}

} // namespace game::PopupBuilders
