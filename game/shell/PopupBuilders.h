#pragma once
// Code that builds the popup and window objects of the game, complete and laid out in the 1080 x 1920
// reference space: a full-screen root with the window's control group, a dimmed backdrop that is the
// clickable close area, and a centred panel with a title, a body and the buttons. Call them inside a
// World::CreationBatch (scene builders run in one), so the references are set before any Awake.
//
//   PopupsCanvas/OKPopupWindow/Backdrop
//                             /Panel/Title, Panel/Body, Panel/ConfirmButton(/Label)
//                YesNoPopupWindow/... Panel/ConfirmButton, Panel/DeclineButton
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/OKPopupWindow.h"
#include "game/shell/PopupsCanvas.h"
#include "game/shell/WidgetBuilders.h"
#include "game/shell/YesNoPopupWindow.h"

#include <string>

namespace game::PopupBuilders {

inline constexpr engine::Vec2 POPUP_PANEL_SIZE{900, 640};
// Drawn above every screen canvas.
inline constexpr int POPUPS_SORTING_ORDER = 100;

// The pieces of a built window, for callers that add their own content to the panel.
struct WindowParts {
    engine::GameObject* root = nullptr;
    engine::ui::ControlGroup* controlGroup = nullptr;
    engine::ui::Button* closeArea = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Label* title = nullptr;
};

// The frame of any window: root (stretched, control group), "Backdrop" (dimmed, a button) and "Panel"
// (of `panelSize`, centred) with a "Title" along its top. The window component is added by the caller.
WindowParts BuildWindowFrame(engine::GameObject& parent, const std::string& name, engine::Vec2 panelSize,
                             const std::string& title = "");

// The frame plus the window component W, its close area set.
template <class W>
W& BuildWindow(engine::GameObject& parent, const std::string& name, engine::Vec2 panelSize,
               const std::string& title = "") {
    WindowParts parts = BuildWindowFrame(parent, name, panelSize, title);
    W& window = parts.root->AddComponent<W>();
    window.SetCloseWindowClickableArea(parts.closeArea);
    return window;
}

// The canvas that holds the popups: a root canvas drawn above the screens, with PopupsCanvas.
engine::GameObject& BuildPopupsCanvas(engine::World& world, const std::string& name = "PopupsCanvas");

// A popup with a title, a body and a confirm button, and for the two-button kinds a decline button.
// P is OKPopupWindow, YesNoPopupWindow or another PopupWindow<T> descendant.
template <class P>
P& BuildPopup(engine::GameObject& parent, const std::string& name, bool withDeclineButton = false) {
    WindowParts parts = BuildWindowFrame(parent, name, POPUP_PANEL_SIZE);
    engine::GameObject& panel = *parts.panel;
    auto& body = WidgetBuilders::BuildLabel(panel, "Body", "", 52, {POPUP_PANEL_SIZE.x - 80, 300}, {0, 30});
    body.SetWrap(true);
    const engine::Vec2 buttonSize{360, 150};
    const float buttonsY = -POPUP_PANEL_SIZE.y / 2 + 110;
    auto& confirm = WidgetBuilders::BuildTextButton(panel, "ConfirmButton", "OK", buttonSize,
                                                    {withDeclineButton ? -200.0f : 0.0f, buttonsY});
    P& popup = parts.root->AddComponent<P>();
    popup.SetCloseWindowClickableArea(parts.closeArea);
    popup.SetPopupTitleText(parts.title);
    popup.SetPopupBodyText(&body);
    popup.SetConfirmButton(&confirm);
    if constexpr (requires { popup.SetDeclineButton(&confirm); }) {
        if (withDeclineButton) {
            auto& decline = WidgetBuilders::BuildTextButton(panel, "DeclineButton", "Cancel", buttonSize,
                                                            {200, buttonsY}, "ButtonSecondary");
            popup.SetDeclineButton(&decline);
        }
    }
    return popup;
}

OKPopupWindow& BuildOKPopup(engine::GameObject& parent, const std::string& name = "OKPopupWindow");
YesNoPopupWindow& BuildYesNoPopup(engine::GameObject& parent, const std::string& name = "YesNoPopupWindow");

} // namespace game::PopupBuilders
