/*
 * Builds the gallery scene: a page of widgets and a page of pictures and sounds under two tabs,
 * with popups, settings, a ranked result demo and a profile demo on top. The page builders create
 * the controls and record the ones that need behaviour in one GalleryController::Parts. Build
 * passes that struct on at the end, so nearly all reactions are left to the controller; the ranked
 * result demo is wired here instead. Positions are written out by hand around the centre of the
 * canvas, except for the sound buttons and the picture grid, which adapt to the number of clips
 * and files found.
 */
#include "app/scenes/GalleryBuilder.h"

#include "app/scenes/GalleryController.h"
#include "app/scenes/GalleryProfileDemo.h"
#include "app/scenes/GalleryWindow.h"
#include "app/scenes/GameScreensBuilder.h"
#include "app/scenes/RankingGameEndMatchWindowBuilder.h"
#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "app/scenes/SettingsWindowBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/AccessibleLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/GameSounds.h"
#include "game/core/Constants.h"
#include "game/match/RankingGameEndMatchWindow.h"
#include "game/shell/ButtonClickSound.h"
#include "game/shell/ButtonExtensions.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

namespace game {

using namespace engine;
using namespace engine::ui;
namespace wb = WidgetBuilders;

namespace {

constexpr Color ROW_A = Color::FromRGBA8(44, 58, 128);
constexpr Color ROW_B = Color::FromRGBA8(36, 48, 110);
constexpr Color CELL_TILE = Color::FromRGBA8(58, 74, 150);
constexpr Color YELLOW_TEXT = Color::FromRGBA8(255, 200, 58);

Image& Box(GameObject& parent, const std::string& name, Vec2 size, Vec2 at, Color color) {
    auto& image = wb::BuildRect(parent, name, size, at).GetGameObject().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Label& Text(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Vec2 size,
            Vec2 at, Color color = SceneColors::LIGHT_TEXT) {
    auto& label = wb::BuildLabel(parent, name, text, fontSize, size, at);
    label.SetColor(color);
    return label;
}

ButtonWithText& Button(GameObject& parent, const std::string& name, const std::string& text, Vec2 size,
                       Vec2 at, const std::string& sprite = "ButtonPrimary") {
    auto& button = wb::BuildTextButton(parent, name, text, size, at, sprite);
    // Long captions shrink to fit rather than spill over the edges.
    if (auto* label = button.GetLabel()) {
        // The limit follows the button's height: 50.4 on one 120 high. The insets keep the caption
        // off the edges, with more room at the bottom than at the top.
        label->SetBestFit(true, 22, size.y * 0.42f);
        RectTransform::Ensure(label->GetGameObject()).Stretch(24, 10, 24, 16);
    }
    return button;
}

// A vertical scroll view: a masked viewport with a content column and a scroll bar on the right.
using ScrollParts = wb::VerticalScrollParts;

ScrollParts VerticalScroll(GameObject& parent, const std::string& name, Vec2 size, Vec2 at,
                           float contentHeight) {
    auto& root = Box(parent, name, size, at, SceneColors::PANEL).GetGameObject();
    // The viewport height is the box less the 12-unit margins above and below. The wider right
    // margin, 52, leaves the scroll bar its place beside the content.
    return wb::BuildVerticalScrollView(root, contentHeight, {12, 12, 52, 12}, size.y - 24, 26);
}

// A child of a scroll content column, anchored to its top edge.
RectTransform& TopAnchored(GameObject& parent, const std::string& name, Vec2 size, Vec2 at) {
    // With anchors and pivot in the top left corner, the position runs from the parent's corner to
    // the child's, so going down the column means a negative y.
    auto& rect = wb::BuildRect(parent, name, size, at);
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    return rect;
}

// Fills the page from top to bottom and stores in `parts` the controls and labels that the
// controller works with. Nothing is wired here, so a new control that should react needs a field
// in Parts as well.
void BuildWidgetsPage(GameObject& page, GalleryController::Parts& parts) {
    // Buttons in their states; the three that react count taps.
    GameObject& buttons = wb::BuildStretched(page, "Buttons").GetGameObject();
    const Vec2 buttonSize{236, 120};
    auto& primary = Button(buttons, "Primary", "Primary", buttonSize, {-390, 620});
    auto& secondary = Button(buttons, "Secondary", "Secondary", buttonSize, {-130, 620}, "ButtonSecondary");
    auto& pressed = Button(buttons, "Pressed", "Pressed", buttonSize, {130, 620}, "ButtonPrimaryPressed");
    auto& disabled = Button(buttons, "Disabled", "Disabled", buttonSize, {390, 620}, "ButtonDisabled");
    disabled.ChangeInteractableState(false);
    // The disabled button is listed with the others; its interactable state is what keeps it from
    // counting, not its absence from the list.
    parts.countedButtons = {&primary, &secondary, &pressed, &disabled};
    parts.tapsLabel = &Text(buttons, "Taps", "Taps: 0", 48, {900, 70}, {0, 515}, SceneColors::SOFT_TEXT);

    // An on/off switch: the "on" picture is the toggle's graphic over the "off" background.
    auto& toggleRect = wb::BuildRect(page, "Toggle", {160, 90}, {-330, 410});
    GameObject& toggleObject = toggleRect.GetGameObject();
    auto& off = toggleObject.AddComponent<Image>();
    off.SetSprite("ToggleOff");
    auto& toggle = toggleObject.AddComponent<Toggle>();
    auto& on = wb::BuildStretched(toggleObject, "On").GetGameObject().AddComponent<Image>();
    on.SetSprite("ToggleOn");
    // The "on" picture covers the whole switch, so it must let touches through to the background,
    // which is the toggle's target graphic.
    on.SetRaycastTarget(false);
    toggle.SetTargetGraphic(&off);
    toggle.SetGraphic(&on);
    // The starting state is set quietly, because the controller gets its parts only at the end of
    // Build.
    toggle.SetIsOnWithoutNotify(true);
    parts.toggle = &toggle;
    parts.toggleLabel = &Text(page, "ToggleState", "", 48, {500, 80}, {120, 410});

    // A slider: background, a fill growing from the left, a handle at the value.
    auto& sliderRect = wb::BuildRect(page, "Slider", {560, 90}, {-150, 290});
    GameObject& sliderObject = sliderRect.GetGameObject();
    auto& slider = sliderObject.AddComponent<Slider>();
    auto& background = Box(sliderObject, "Background", {560, 40}, {}, Color::White());
    background.SetSprite("SliderBackground");
    background.SetType(Image::Type::Sliced);
    // The fill area has the size of the background, so a full slider covers it exactly.
    auto& fillArea = wb::BuildRect(sliderObject, "FillArea", {560, 40});
    auto& fill = wb::BuildStretched(fillArea.GetGameObject(), "Fill");
    auto& fillImage = fill.GetGameObject().AddComponent<Image>();
    fillImage.SetSprite("SliderFill");
    fillImage.SetType(Image::Type::Sliced);
    fillImage.SetRaycastTarget(false);
    // The slider anchors the handle across the whole height of its area: the area is the handle's height.
    auto& handleArea = wb::BuildRect(sliderObject, "HandleArea", {560, 80});
    // The zero height is added to the stretched height of the area, which makes the handle 80 by
    // 80.
    auto& handle = wb::BuildRect(handleArea.GetGameObject(), "Handle", {80, 0});
    auto& handleImage = handle.GetGameObject().AddComponent<Image>();
    handleImage.SetSprite("SliderHandle");
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetTargetGraphic(&handleImage);
    slider.SetValueWithoutNotify(0.5f);
    parts.slider = &slider;
    parts.sliderLabel = &Text(page, "SliderValue", "", 46, {380, 80}, {330, 290});
    // On one line the text cannot wrap into a second row as the value changes.
    parts.sliderLabel->SetWrap(false);

    // A one-line input field with a placeholder, and a greeting that echoes it.
    auto& inputRect = wb::BuildRect(page, "Input", {760, 110}, {0, 160});
    GameObject& inputObject = inputRect.GetGameObject();
    auto& inputBox = inputObject.AddComponent<Image>();
    inputBox.SetColor(SceneColors::FIELD);
    auto& input = wb::BuildInputField(inputObject, "Type your name",
                                      {.fontSize = 52,
                                       .margin = 30,
                                       .ink = SceneColors::INK,
                                       .placeholderInk = Color::FromRGBA8(140, 146, 170)});
    input.SetCharacterLimit(16);
    parts.input = &input;
    parts.greetingLabel = &Text(page, "Greeting", "", 48, {900, 70}, {0, 60}, SceneColors::SOFT_TEXT);

    // Rich text: colour spans by name and by value, inline icons, a line break.
    auto& rich = Box(page, "RichText", {1000, 210}, {0, -90}, SceneColors::PANEL).GetGameObject();
    auto& richText = Text(rich, "Text",
                          "<color=yellow>Yellow</color> moves first, <color=\"red\">red</color> answers.\n"
                          "Win <color=#8FE3F2>25</color> <sprite name=\"Crystals\"> and "
                          "<color=#FFC83A>10</color> <sprite name=\"RankingPoints\">",
                          50, {960, 190}, {});
    richText.SetWrap(true);

    // A list longer than its view.
    const float rowHeight = 90;
    // The content is exactly as tall as its rows, so the list scrolls to the last row and no
    // further. The step below has to use the same rowHeight.
    ScrollParts list =
        VerticalScroll(page, "List", {1000, 400}, {0, -420}, GalleryBuilder::LIST_ROWS * rowHeight);
    GameObject& content = list.content->GetGameObject();
    for (int i = 1; i <= GalleryBuilder::LIST_ROWS; ++i) {
        // Row 3 starts at y = -180. Each row is 8 units shorter than the step, which leaves a gap
        // to the next one.
        auto& row =
            TopAnchored(content, fmt::format("Row{}", i), {0, rowHeight - 8}, {0, -(i - 1) * rowHeight});
        // The anchors now span the content's width, and the size is given again because a width of
        // 0 then means as wide as the content.
        row.SetAnchors({0, 1}, {1, 1});
        row.SetSizeDelta({0, rowHeight - 8});
        GameObject& rowObject = row.GetGameObject();
        rowObject.AddComponent<Image>().SetColor(i % 2 ? ROW_A : ROW_B);
        auto& icon = wb::BuildRect(rowObject, "Icon", {64, 64});
        icon.SetAnchors({0, 0.5f}, {0, 0.5f});
        icon.SetAnchoredPosition({52, 0});
        auto& iconImage = icon.GetGameObject().AddComponent<Image>();
        iconImage.SetSprite(i % 2 ? "Tokens/YellowToken" : "Tokens/RedToken");
        iconImage.SetRaycastTarget(false);
        auto& label = Text(rowObject, "Label", fmt::format("Row {}", i), 44, {700, 80}, {});
        // The left inset of 110 starts the text clear of the icon, which is 64 wide and placed 52
        // from the left edge.
        RectTransform::Ensure(label.GetGameObject()).Stretch(110, 0, 20, 0);
        label.SetAlignment(TextAnchor::MiddleLeft);
    }

    // Popups and the window.
    GameObject& popups = wb::BuildStretched(page, "Popups").GetGameObject();
    // Only the buttons and the answer label belong to the page; what they open is built on the
    // popups canvas in Build.
    parts.okPopupButton = &Button(popups, "OKPopup", "Messages", {320, 120}, {-350, -720});
    parts.yesNoPopupButton = &Button(popups, "YesNoPopup", "Yes or no", {320, 120}, {0, -720});
    parts.windowButton = &Button(popups, "Window", "Window", {320, 120}, {350, -720}, "ButtonSecondary");
    parts.answerLabel =
        &Text(popups, "Answer", "Open a popup", 48, {900, 70}, {0, -840}, SceneColors::SOFT_TEXT);
}

// The game's clips by name; none when the sound table cannot be read (the log says why).
std::map<std::string, platform::AudioClipPtr> Clips() {
    // Every call loads the table anew. Build needs the clips twice, for the buttons and for the
    // controller, and the two results are matched by name.
    const auto sounds = GameSounds::Load();
    return sounds ? sounds->Clips() : std::map<std::string, platform::AudioClipPtr>{};
}

// Lays the page out downwards: first the sound buttons, three to a row, then the label, then the
// picture grid in whatever height is left above a fixed bottom edge.
void BuildArtAndSoundPage(GameObject& page, GalleryController::Parts& parts) {
    GameObject& sounds = wb::BuildStretched(page, "Sounds").GetGameObject();
    int i = 0;
    // The map is ordered by key, so the buttons appear sorted by clip name. The temporary map
    // lives until the loop ends.
    for (const auto& [name, clip] : Clips()) {
        (void)clip;
        const int column = i % 3, row = i / 3;
        // The fifth clip (i = 4) has column 1 and row 1, which puts it at (0, 510).
        const Vec2 at{-340.0f + 340.0f * column, 630.0f - 120.0f * row};
        const bool music = name == GameSounds::MUSIC_CLIP;
        auto& button = Button(sounds, name, music ? "Music (loop)" : name, {320, 104}, at,
                              music ? "ButtonSecondary" : "ButtonPrimary");
        // It plays its own clip, without the click over it.
        button.GetComponent<ButtonClickSound>()->SetEnabled(false);
        // The key is the clip's name and not the caption, since the music button is captioned
        // differently.
        parts.soundButtons[name] = &button;
        ++i;
    }
    // This is the y of the last row, with the row count rounded up: 7 clips make 3 rows, so 630 -
    // 240 = 390. With no clips it gives 750, one row above the first, and the label and grid move
    // up to fill the space.
    const float soundsBottom = 630.0f - 120.0f * static_cast<float>((i + 2) / 3 - 1);
    parts.playedLabel = &Text(sounds, "Played", "Tap a sound", 48, {900, 70}, {0, soundsBottom - 100},
                              SceneColors::SOFT_TEXT);

    // Every picture, four to a row, with its name.
    const std::vector<std::string> art = GalleryBuilder::ArtSet();
    // Four tiles and their gaps fill the viewport (the grid less its borders and scroll bar).
    const Vec2 tile{230, 262};
    const int columns = 4;
    const float top = soundsBottom - 160;
    const float bottom = -930;
    // Rounds up, so a last row that is not full still counts: 9 pictures need (9 + 3) / 4 = 3
    // rows.
    const int rows = (static_cast<int>(art.size()) + columns - 1) / columns;
    // The grid is placed by its centre, hence the mean of top and bottom. With 7 clips top is 230,
    // so it is 1160 high and centred at -350. Each further row of sounds takes 120 units from it.
    ScrollParts grid = VerticalScroll(page, "Art", {1040, top - bottom}, {0, (top + bottom) / 2},
                                      static_cast<float>(rows) * (tile.y + 10) + 10);
    GameObject& content = grid.content->GetGameObject();
    for (size_t n = 0; n < art.size(); ++n) {
        const std::string& reference = art[n];
        // The caption drops the folder, so "Tokens/RedToken" shows as "RedToken". The sprite below
        // still needs the whole reference.
        const std::string name = reference.substr(reference.find('/') + 1);
        const int column = static_cast<int>(n) % columns, row = static_cast<int>(n) / columns;
        auto& cell =
            TopAnchored(content, name, tile, {10 + column * (tile.x + 10), -10 - row * (tile.y + 10)});
        GameObject& cellObject = cell.GetGameObject();
        cellObject.AddComponent<Image>().SetColor(CELL_TILE);
        auto& picture = wb::BuildRect(cellObject, "Picture", {196, 180}, {0, 30});
        auto& image = picture.GetGameObject().AddComponent<Image>();
        image.SetSprite(reference);
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        // The caption is centred at y = -97 and reaches up to -69, while the picture ends at -60,
        // so the two do not touch.
        auto& caption = Text(cellObject, "Caption", name, 28, {tile.x - 16, 56}, {0, -tile.y / 2 + 34});
        caption.SetBestFit(true, 14, 28);
        caption.SetWrap(false);
    }
}

// The ranked result window, until ranked matches exist: a trophy at the top left opens it as a won
// ranked match ends. Here it only shows: it pays no crystals and reports nothing, and its button only
// closes it.
void BuildRankedResultDemo(World& world, GameObject& root) {
    GameObject& windows =
        wb::BuildCanvas(world, "Windows", GameScreensBuilder::WINDOWS_SORTING_ORDER).GetGameObject();
    windows.AddComponent<InterfaceScalerRatioSetup>();
    RankingGameEndMatchWindow& window = RankingGameEndMatchWindowBuilder::Build(windows);
    // Switched off before the trophy button exists, so the window cannot be opened from here while
    // it still pays and reports.
    window.SetPaysAndReports(false);
    engine::ui::Button& open = ScreenWidgets::IconButton(root, "RankedResultButton", "Trophy",
                                                         "Ranked result", {100, 100}, {-240, 880});
    // The listeners hold a handle instead of a reference, so a tap that comes after the window is
    // gone finds nothing and does nothing.
    Handle<RankingGameEndMatchWindow> handle(&window);
    open.AddListener([handle] {
        RankingGameEndMatchWindow* w = handle.Get();
        if (!w)
            return;
        w->ShowEndMatchWindow(Enums::MatchResult::Victory, Constants::SCORE_FOR_WON_RANKING_GAME,
                              Constants::RANKING_MATCH_WIN_REWARD);
        // This runs at each opening, after the window has been shown. The path is relative to the
        // window's object; if the button is not found, the window still opens but gets no closing
        // action from here.
        if (GameObject* button = w->GetGameObject().Find("Sheet/BackButton"))
            if (auto* b = button->GetComponent<engine::ui::Button>())
                ButtonExtensions::RegisterButton(*b, [handle] {
                    // Checked once more, because this press comes later than the opening and the
                    // window may have gone in between.
                    if (handle)
                        handle->CloseWindow();
                });
    });
}

} // namespace

// Answers references such as "Tokens/RedToken", one for each SVG file directly inside the three
// folders. The folders keep the order given here, and subfolders are not searched.
std::vector<std::string> GalleryBuilder::ArtSet() {
    std::vector<std::string> out;
    for (const char* folder : {"Sprites", "Tokens", "Icons"}) {
        std::vector<std::string> names;
        const auto dir = platform::Resources::Root() / folder;
        std::error_code ec;
        // With the error code passed in, a folder that cannot be opened yields an empty range
        // instead of an exception. It is then logged, and the remaining folders are still listed.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".svg")
                names.push_back(entry.path().stem().string());
        if (ec)
            Log::Warning("[Gallery] cannot list {}: {}", dir.string(), ec.message());
        // The file system promises no order for its entries, so sorting keeps the gallery the same
        // from one machine to another.
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            out.push_back(std::string(folder) + "/" + n);
    }
    return out;
}

// Creates the camera, the pages, the windows above them and finally the controller. That order
// matters for `parts`, which each step fills a little further and which must be complete before
// the controller receives it.
void GalleryBuilder::Build(World& world) {
    // The batch stays open until the function returns, so all the builders called below run inside
    // it, as they require.
    World::CreationBatch batch(world);

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<render::Camera>(5.0f).SetBackgroundColor(SceneColors::TABLE);

    Canvas& canvas = wb::BuildCanvas(world, "Gallery");
    GameObject& root = canvas.GetGameObject();
    root.AddComponent<InterfaceScalerRatioSetup>();
    auto& title = Text(root, "Title", "Gallery", 84, {1000, 120}, {0, 880}, YELLOW_TEXT);
    title.SetFont("DejaVu Sans Bold");

    GalleryController::Parts parts;
    parts.settingsButton = &Button(root, "SettingsButton", "", {110, 110}, {470, 880}, "Settings");
    // The button shows a picture and has no caption, so its name for assistive technology has to
    // be given separately.
    parts.settingsButton->GetGameObject().AddComponent<AccessibleLabel>("Settings");
    GameObject& tabs = wb::BuildStretched(root, "Tabs").GetGameObject();
    parts.widgetsTab = &Button(tabs, "Widgets", "Widgets", {440, 110}, {-230, 765});
    parts.artTab = &Button(tabs, "ArtAndSound", "Art and sound", {440, 110}, {230, 765}, "ButtonSecondary");

    // Both pages fill the same area and neither is hidden here; the controller receives them along
    // with their tabs.
    GameObject& widgets = wb::BuildStretched(root, "Widgets").GetGameObject();
    BuildWidgetsPage(widgets, parts);
    GameObject& artAndSound = wb::BuildStretched(root, "ArtAndSound").GetGameObject();
    BuildArtAndSoundPage(artAndSound, parts);
    parts.widgetsPage = &widgets;
    parts.artPage = &artAndSound;

    // Popups and the window live on the popups canvas, above the pages.
    GameObject& popupsCanvas = PopupBuilders::BuildPopupsCanvas(world);
    PopupBuilders::BuildOKPopup(popupsCanvas);
    PopupBuilders::BuildYesNoPopup(popupsCanvas);
    auto& window = PopupBuilders::BuildWindow<GalleryWindow>(popupsCanvas, "FadingWindow", {900, 760},
                                                             "A fading window");
    // Relies on BuildWindow naming its inner object "Panel"; renaming it there would break this
    // lookup.
    GameObject& panel = *window.GetGameObject().Find("Panel");
    auto& body = wb::BuildLabel(panel, "Body",
                                "Windows fade in and out over half a second. Touch outside or press "
                                "Close.",
                                50, {780, 330}, {0, 40});
    body.SetWrap(true);
    parts.window = &window;
    // The button is only created here; closing the window with it is left to the controller, which
    // gets both.
    parts.windowCloseButton = &Button(panel, "Close", "Close", {360, 130}, {0, -260});
    SettingsWindowBuilder::Build(world);
    BuildRankedResultDemo(world, root);

    // The skins screen and the crystal widgets, on a profile of their own.
    GalleryProfileDemo::Build(world, root, popupsCanvas);

    GameObject& controllerObject = world.CreateObject("GalleryController");
    // Sounds and music have a source each, in separate mixer groups, so a short sound need not
    // interrupt the looping music and each group can have its own volume.
    auto& sfx = controllerObject.AddComponent<platform::AudioSource>();
    sfx.group = platform::AudioMixer::SOUNDS_GROUP;
    GameObject& musicObject = world.CreateObject("Music", &controllerObject);
    auto& music = musicObject.AddComponent<platform::AudioSource>();
    music.group = platform::AudioMixer::MUSIC_GROUP;
    parts.sounds = &sfx;
    parts.music = &music;
    auto& controller = controllerObject.AddComponent<GalleryController>();
    controller.SetParts(parts);
    // These clips carry the same names as the keys of parts.soundButtons, which is how a button
    // and its clip belong together.
    controller.SetClips(Clips());
}

} // namespace game
