/*
 * Builds the settings window on a canvas of its own: a panel, three switch rows, a nickname button
 * and the component that runs them. SwitchRow makes each row and returns its toggle, and Build
 * gathers the toggles, buttons and callback in one Parts value. The window component is added
 * last, when all of these exist, and gets its close area before the parts. A row's toggle holds
 * the muted state, the opposite of what the row shows as on.
 */
#include "app/scenes/SettingsWindowBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MainMenuScreen.h"
#include "game/menu/SettingsWindow.h"
#include "game/shell/ImageToggle.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

constexpr Vec2 PANEL{860, 1000};
constexpr Vec2 ROW{760, 150};
constexpr Color MUTED_INK = Color::FromRGBA8(110, 92, 60);

// One switch row: the whole plate is the toggle. "On" shows while the feature is on (the toggle off).
ImageToggle& SwitchRow(GameObject& panel, const std::string& name, const std::string& text,
                       const std::string& iconName, float fromTop) {
    GameObject& row = sw::FromTop(panel, name, ROW, 0, fromTop).GetGameObject();
    auto& plate = row.AddComponent<Image>();
    plate.SetSprite("SettingsRow");
    plate.SetType(Image::Type::Sliced);
    auto& toggle = row.AddComponent<Toggle>();
    toggle.SetTargetGraphic(&plate);

    auto& label = wb::BuildLabel(row, "Label", text, 52, {420, 100}, {-15, 0});
    label.SetAlignment(TextAnchor::MiddleLeft);
    label.SetWrap(false);
    // With wrapping off, a long caption stays on one line and shrinks from 52 down to 30 instead.
    label.SetBestFit(true, 30, 52);
    label.SetColor(SceneColors::INK);
    label.SetFont("DejaVu Sans Bold");

    // Makes one of the row's two faces, stretched over the whole row. Both faces put their icon
    // and switch in the same places, so changing from one to the other looks like a swap of
    // pictures. The icon name is a stem: "Sound" needs the sprites "SoundOn" and "SoundOff".
    auto state = [&](const char* stateName, const std::string& icon, const char* switchSprite) {
        GameObject& object = wb::BuildStretched(row, stateName).GetGameObject();
        sw::Picture(object, "Icon", icon, {110, 110}, {-300, 0});
        sw::Picture(object, "Switch", switchSprite, {160, 90}, {270, 0});
        return &object;
    };
    GameObject* on = state("On", iconName + "On", "ToggleOn");
    GameObject* off = state("Off", iconName + "Off", "ToggleOff");
    auto& imageToggle = row.AddComponent<ImageToggle>();
    // The "Off" face goes first because a toggle that is on means a muted feature. Swapping the
    // two arguments would make every row show the reverse of its state.
    imageToggle.SetGraphics(off, on);
    return imageToggle;
}

} // namespace

SettingsWindow& SettingsWindowBuilder::Build(World& world) {
    World::CreationBatch batch(world);
    PopupBuilders::WindowParts frame =
        sw::CanvasWindow(world, "SettingsCanvas", "SettingsWindow", PANEL, SORTING_ORDER);
    GameObject& panel = *frame.panel;
    // CanvasWindow has to leave an Image on the panel, as the pointer is dereferenced at once.
    auto& background = *panel.GetComponent<Image>();
    background.SetType(Image::Type::Simple);
    background.SetSprite(BIGGER_BACKGROUND);
    sw::RibbonTitle(frame, "Settings", 64, {520, 100}, 86);
    auto& back = sw::CloseButton(panel, wb::MIN_TARGET_SIZE + 6, PANEL.x / 2 - 50, 50);

    SettingsWindow::Parts parts;
    parts.backButton = &back;
    // The offsets step by 170: a row's height of 150 and a gap of 20.
    parts.muteSoundsToggle = &SwitchRow(panel, "SoundsToggle", "Sound effects", "Sound", 250);
    parts.muteMusicToggle = &SwitchRow(panel, "MusicToggle", "Music", "Music", 420);
    parts.notificationsToggle =
        &SwitchRow(panel, "NotificationsToggle", "Notifications", "Notifications", 590);

    auto& nickname = wb::BuildTextButton(panel, "ChangeNicknameButton", "Change nickname", {600, 150}, {},
                                         "ButtonSecondary");
    if (auto* caption = nickname.GetLabel()) {
        caption->SetBestFit(true, wb::MIN_TEXT_SIZE, 54);
        RectTransform::Ensure(caption->GetGameObject()).Stretch(30, 12, 30, 18);
    }
    auto& nicknameRect = RectTransform::Ensure(nickname.GetGameObject());
    // Anchored to the middle of the panel's top edge, so the position counts down from there: -850
    // on a panel 1000 high is 150 above its bottom edge.
    nicknameRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    nicknameRect.SetAnchoredPosition({0, -850});
    // The note belongs to the button: it goes when the button goes.
    auto& note = wb::BuildLabel(nickname.GetGameObject(), "Note", "You can change your nickname once.", 40,
                                {760, 70}, {0, 120});
    note.SetColor(MUTED_INK);
    note.SetWrap(false);
    note.SetBestFit(true, wb::MIN_TEXT_SIZE, 40);
    parts.changeNicknameButton = nickname.GetButton();

    parts.windowImage = &background;
    // The menu's nickname popup, without a step waiting for it (the gallery has no menu: the window
    // then says that the nickname comes later).
    if (world.FindObjectOfType<MainMenuScreen>(true))
        parts.showEnterNicknamePopup = [&world] {
            // Looked up again at each call rather than captured, so a menu that has gone since
            // then means no popup instead of a stale pointer. The world is captured by reference
            // and must outlive the window. The outer check runs once, so the menu has to be built
            // before this window or the callback stays empty.
            if (auto* menu = world.FindObjectOfType<MainMenuScreen>(true))
                menu->ShowEnterNicknamePopup(nullptr);
        };
    parts.smallWindowBackground = SMALL_BACKGROUND;
    parts.biggerWindowBackground = BIGGER_BACKGROUND;

    auto& window = frame.root->AddComponent<SettingsWindow>();
    window.SetCloseWindowClickableArea(frame.closeArea);
    window.SetParts(std::move(parts));
    return window;
}

} // namespace game
