#pragma once
// The settings window, on a canvas of its own above the screens and windows and below the popups:
//
//   SettingsCanvas                 canvas (InitChildrenAtStart)
//     SettingsWindow               SettingsWindow, control group; Backdrop (closes it)
//       Panel                      the background image (SettingsWindowBig / SettingsWindowSmall)
//         Title, BackButton
//         SoundsToggle, MusicToggle, NotificationsToggle
//                                  ImageToggle rows: Label, On/{Icon,Switch}, Off/{Icon,Switch}
//         ChangeNicknameButton/{Label,Note}
namespace engine {
class World;
}

namespace game {

class SettingsWindow;

class SettingsWindowBuilder {
public:
    // Above the screens and the result windows, below the popups.
    static constexpr int SORTING_ORDER = 60;
    static constexpr const char* SMALL_BACKGROUND = "SettingsWindowSmall";
    static constexpr const char* BIGGER_BACKGROUND = "SettingsWindowBig";

    SettingsWindowBuilder() = delete;
    // Call inside the scene's creation batch.
    static SettingsWindow& Build(engine::World& world);
};

} // namespace game
