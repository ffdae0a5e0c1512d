#pragma once
// The gallery: every widget of the toolkit, both popups, a fading window, rich text, every picture of
// the art set and every sound, in two pages under tabs. It is where the look of the interface is
// checked, by eye and by the scripts in tests/app.
//
//   Main Camera
//   Gallery                      canvas; Title, SettingsButton, Tabs/{Widgets,ArtAndSound}
//     Widgets/                   Buttons/{Primary,Secondary,Pressed,Disabled,Taps}, Toggle, ToggleState,
//                                Slider, SliderValue, Input, Greeting, RichText/Text,
//                                List/{Viewport/Content/Row<n>,Scrollbar},
//                                Popups/{OKPopup,YesNoPopup,Window,Answer}
//     ArtAndSound/               Sounds/<Clip>, Sounds/Played, Art/{Viewport/Content/<Picture>,Scrollbar}
//   PopupsCanvas                 OKPopupWindow, YesNoPopupWindow, FadingWindow (Panel/Body, Panel/Close)
//   SettingsCanvas               SettingsWindow (SettingsWindowBuilder)
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

class GalleryBuilder {
public:
    static constexpr int LIST_ROWS = 40;

    GalleryBuilder() = delete;
    static void Build(engine::World& world);

    // Every picture of the art set as an image reference ("Sprites/Arrow", "Tokens/RedToken", ...),
    // folder by folder, in name order, read from the assets folder.
    static std::vector<std::string> ArtSet();
};

} // namespace game
