#pragma once
// The pieces the menu, the mode selection, the match screen and the result windows share, in the
// 1080 x 1920 reference space (positions from the parent's centre, y up): the screen background, text,
// captioned buttons that shrink long captions, and icon buttons that carry an accessible label.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/PopupBuilders.h"

#include <string>

namespace game::ScreenWidgets {

inline constexpr engine::Color GOLD = engine::Color::FromRGBA8(255, 200, 58);
// Secondary text on the cream window panels.
inline constexpr engine::Color MUTED_INK = engine::Color::FromRGBA8(92, 98, 140);
inline constexpr engine::Color SHEET = engine::Color::FromRGBA8(30, 40, 98);
inline constexpr engine::Color BACKDROP = engine::Color::FromRGBA8(8, 12, 36, 110);

// A full-screen opaque background in the table's colour, with a lighter band behind the title.
engine::ui::Image& Background(engine::GameObject& parent, float bandY, float bandHeight);

engine::ui::Image& Picture(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                           engine::Vec2 size, engine::Vec2 at);
engine::ui::Image& Box(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                       engine::Vec2 at, engine::Color color, const std::string& slicedSprite = "");

engine::ui::Label& Text(engine::GameObject& parent, const std::string& name, const std::string& text,
                        float fontSize, engine::Vec2 size, engine::Vec2 at, engine::Color color,
                        bool bold = false);

ButtonWithText& TextButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                           engine::Vec2 size, engine::Vec2 at, const std::string& sprite = "ButtonPrimary");

// The way back from a screen, in its top-left corner.
engine::ui::Button& BackButton(engine::GameObject& parent);
inline constexpr float BACK_BUTTON_SIDE = 150;

// A picture that is a button; `accessibleLabel` names it for people who cannot see it and for
// automation ("tap-text Settings").
engine::ui::Button& IconButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                               const std::string& accessibleLabel, engine::Vec2 size, engine::Vec2 at);

// ---- the windows that have a canvas of their own (settings, leaderboards, daily rewards)

// The window's canvas, drawn at `sortingOrder` and scaled for the screen, whose children wake at the
// scene's start, holding the window's frame (PopupBuilders::BuildWindowFrame). Call inside a
// World::CreationBatch.
PopupBuilders::WindowParts CanvasWindow(engine::World& world, const std::string& canvasName,
                                        const std::string& windowName, engine::Vec2 panelSize,
                                        int sortingOrder, const std::string& title = "");

// An element of a window's panel placed from the panel's top edge, so the layout stays put when the
// panel's background changes height.
engine::ui::RectTransform& FromTop(engine::GameObject& panel, const std::string& name, engine::Vec2 size,
                                   float x, float fromTop);

// The title on the ribbon of the window's background, in place of the frame's own.
engine::ui::Label& RibbonTitle(PopupBuilders::WindowParts& frame, const std::string& text, float fontSize,
                               engine::Vec2 size, float fromTop);

// The window's close button, `side` square, placed from the panel's top edge; Escape presses it too.
engine::ui::Button& CloseButton(engine::GameObject& panel, float side, float x, float fromTop);

} // namespace game::ScreenWidgets
