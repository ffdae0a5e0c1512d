/*
 * Fills a World with a fixed match scene and returns a tally of what it made. BuildBusyScene
 * drives a Builder, whose helpers create an object, place it and hand back its component for
 * further set-up. World-space sprites (board, cells, tokens, arrows) come first, then a canvas
 * with the interface. Three small components keep changing alpha, rotation and text as the world
 * steps, so later frames still have work to do.
 */
#include "BusyScene.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace engine::render;

namespace bench {

namespace {

// Arrows breathe, as they do while the player may move.
class Pulse : public Component {
public:
    explicit Pulse(float phase) : _phase(phase) {}
    void Update() override {
        _t += Time::DeltaTime();
        // The alpha swings between 0.5 and 1.0 (0.75 plus or minus 0.25). An object without a
        // SpriteRenderer is left alone.
        if (auto* s = GetComponent<SpriteRenderer>())
            s->SetAlpha(0.75f + 0.25f * std::sin(_t * 4 + _phase));
    }

private:
    float _phase, _t = 0;
};

// One full turn per second, since the steps of 360 * DeltaTime add up to 360 degrees whatever the
// frame rate.
class Spin : public Component {
public:
    void Update() override {
        GetGameObject().SetLocalRotation(GetGameObject().LocalRotation() - 360 * Time::DeltaTime());
    }
};

// A match clock: its text changes once a second.
class Clock : public Component {
public:
    void Update() override {
        _t += Time::DeltaTime();
        const int s = static_cast<int>(_t);
        // Setting the text only when the whole second changes leaves the label untouched in the
        // frames between.
        if (s != _shown) {
            _shown = s;
            // The Label must sit on the same object, as the result is used without a null check.
            // Seconds below ten are padded: 7 gives 0:07.
            GetComponent<ui::Label>()->SetText("0:" + std::string(s % 60 < 10 ? "0" : "") +
                                               std::to_string(s % 60));
        }
    }

private:
    float _t = 0;
    // No real second is -1, so the first Update sets the text even at second 0.
    int _shown = -1;
};

// Holds the world by reference, so it must not outlive it. Image and Label keep the tally
// themselves; Sprite and Element do not, so their callers count where it matters.
struct Builder {
    World& world;
    BusySceneCounts counts;

    SpriteRenderer& Sprite(const char* path, const char* name, Vec3 at, const char* layer, int order = 0) {
        auto& o = world.CreateObject(name);
        o.SetPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>(SpriteLibrary::LoadOrPlaceholder(path, name, path));
        s.SetSortingLayer(layer);
        s.SetSortingOrder(order);
        return s;
    }

    // Both anchors are the same point, so the element does not stretch with its parent, and its
    // position is an offset from that point.
    ui::RectTransform& Element(const char* name, GameObject& parent, Vec2 anchor, Vec2 at, Vec2 size) {
        auto& o = world.CreateObject(name, &parent);
        auto& rt = ui::RectTransform::Ensure(o);
        rt.SetAnchors(anchor, anchor);
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(size);
        return rt;
    }

    ui::Image& Image(const char* name, GameObject& parent, Vec2 anchor, Vec2 at, Vec2 size,
                     const char* sprite, bool sliced = false) {
        auto& image = Element(name, parent, anchor, at, size).GetGameObject().AddComponent<ui::Image>();
        image.SetSprite(sprite);
        if (sliced)
            image.SetType(ui::Image::Type::Sliced);
        ++counts.elements;
        return image;
    }

    // Counts as an element and as a label, so the labels are part of the element total.
    ui::Label& Label(const char* name, GameObject& parent, Vec2 anchor, Vec2 at, Vec2 size, std::string text,
                     float fontSize, Color color = Color::FromRGBA8(40, 40, 56)) {
        auto& label =
            Element(name, parent, anchor, at, size).GetGameObject().AddComponent<ui::Label>(std::move(text));
        label.SetFontSize(fontSize);
        label.SetColor(color);
        label.SetAlignment(ui::TextAnchor::MiddleCenter);
        ++counts.elements;
        ++counts.labels;
        return label;
    }
};

} // namespace

BusySceneCounts BuildBusyScene(World& world) {
    // Stays open until the function returns, so all the objects below are created inside the
    // batch.
    World::CreationBatch batch(world);
    Builder b{world, {}};

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetPosition({0, -0.5f, -10});
    cameraObject.AddComponent<Camera>(7.5f).SetBackgroundColor(Color::FromRGBA8(24, 30, 48));

    // Cells are spaced one unit apart and take up 7 x 6 units, which leaves a rim of 0.6 on each
    // side.
    b.Sprite("Sprites", "Board", {0, 0, 0}, "FieldBackground").SetSize(Vec2{8.2f, 7.2f});
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            // Row 0 is at the top: row 0, column 0 lands at (-3, 2.5) and row 5, column 6 at (3,
            // -2.5).
            b.Sprite("Sprites", "Cell", {c - 3.0f, 2.5f - r, 0}, "Field");
            ++b.counts.cells;
            // Colours alternate like a chessboard. Token and cell share position and order, so
            // only the sorting layer separates them.
            b.Sprite("Tokens", (r + c) % 2 ? "RedToken" : "YellowToken", {c - 3.0f, 2.5f - r, 0}, "Piece")
                .SetSize(Vec2{0.86f, 0.86f});
            ++b.counts.tokens;
        }
    // The arrows stand one unit outside the first cell of their line, pointing in.
    auto arrow = [&](Vec2 at, float rotation) {
        auto& s = b.Sprite("Sprites", "Arrow", {at.x, at.y, 0}, "Arrow");
        s.SetSize(Vec2{0.7f, 0.7f});
        s.GetGameObject().SetRotation(rotation);
        // The count so far serves as the phase, from 0 for the first arrow to 25 radians for the
        // last, so they do not pulse in step.
        s.GetGameObject().AddComponent<Pulse>(static_cast<float>(b.counts.arrows));
        ++b.counts.arrows;
    };
    // The four angles belong together: a picture drawn facing another way would need the same turn
    // added to each.
    for (int c = 0; c < 7; ++c)
        arrow({c - 3.0f, 3.5f}, 0);
    for (int c = 0; c < 7; ++c)
        arrow({c - 3.0f, -3.5f}, 180);
    for (int r = 0; r < 6; ++r)
        arrow({-4.0f, 2.5f - r}, 90);
    for (int r = 0; r < 6; ++r)
        arrow({4.0f, 2.5f - r}, -90);

    auto& canvas = world.CreateObject("Canvas");
    ui::RectTransform::Ensure(canvas);
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::CanvasScaler>();
    // Offsets from top are negative to move down into the screen, those from bottom positive to
    // move up.
    const Vec2 top{0.5f, 1}, bottom{0.5f, 0}, centre{0.5f, 0.5f};

    auto& bar = b.Image("TopBar", canvas, top, {0, -130}, {1040, 240}, "Sprites/Panel", true).GetGameObject();
    for (int side = 0; side < 2; ++side) {
        const float x = side ? 330.0f : -330.0f;
        const Color accent = side ? Color::FromRGBA8(200, 40, 30) : Color::FromRGBA8(190, 140, 0);
        // The sides mirror each other: avatars shift outwards to x = -430 and 430, names and
        // scores inwards to -270 and 270.
        b.Image(side ? "AvatarR" : "AvatarL", bar, centre, {x + (side ? 100.0f : -100.0f), 0}, {150, 150},
                "Sprites/Avatar");
        b.Label(side ? "NameR" : "NameL", bar, centre, {x - (side ? 60.0f : -60.0f), 40}, {280, 60},
                side ? "Opponent" : "Player", 44, accent);
        b.Label(side ? "ScoreR" : "ScoreL", bar, centre, {x - (side ? 60.0f : -60.0f), -40}, {280, 60},
                "<color=yellow>1250</color> <sprite name=\"Crystals\">", 40);
    }
    // Clock goes on the label's own object because it looks the Label up there.
    b.Label("Clock", bar, centre, {0, 0}, {200, 80}, "0:00", 56).GetGameObject().AddComponent<Clock>();

    auto& turn =
        b.Image("TurnPanel", canvas, top, {0, -300}, {620, 110}, "Sprites/Panel", true).GetGameObject();
    b.Label("TurnText", turn, centre, {0, 0}, {580, 90}, "<color=\"yellow\">Player's</color> Turn", 52);

    // Progress of the campaign: eight markers under the banner.
    for (int i = 0; i < 8; ++i)
        b.Image("Marker", canvas, top, {-245.0f + i * 70, -390}, {50, 50},
                i < 5 ? "Tokens/YellowToken" : "Sprites/Cell");

    const char* buttons[] = {"Menu", "Undo", "Hint", "Skins"};
    for (int i = 0; i < 4; ++i) {
        // Centres at -390, -130, 130 and 390 leave gaps of 30 between buttons 230 wide.
        auto& button =
            b.Image(buttons[i], canvas, bottom, {-390.0f + i * 260, 120}, {230, 120}, "Sprites/Button", true)
                .GetGameObject();
        b.Label("Text", button, centre, {0, 0}, {210, 100}, buttons[i], 46, Color::White());
    }

    // A list of recent matches in a masked scroll view, partly scrolled.
    auto& view =
        b.Image("Recent", canvas, bottom, {0, 400}, {1000, 300}, "Sprites/Panel", true).GetGameObject();
    // Made with Element because it shows no picture of its own, so neither it nor Content enters
    // the tally.
    auto& viewport = b.Element("Viewport", view, centre, {0, 0}, {960, 260});
    viewport.GetGameObject().AddComponent<ui::RectMask>();
    auto& content = b.Element("Content", viewport.GetGameObject(), top, {0, 60}, {960, 10 * 110});
    // With the pivot on the top edge, the offset of 60 lifts that edge above the viewport. The
    // first row's centre, 55 down, ends 5 above the mask's edge and the row is cut; the fourth,
    // 385 down, ends at 325, below the 260 visible, yet it is still built and counted.
    content.SetPivot({0.5f, 1});
    for (int i = 0; i < 10; ++i) {
        auto& row = b.Image("Row", content.GetGameObject(), top, {0, -55.0f - i * 110}, {940, 100},
                            "Sprites/Panel", true)
                        .GetGameObject();
        b.Image("Icon", row, centre, {-400, 0}, {80, 80}, "Icons/Crystals");
        b.Label("Text", row, centre, {60, 0}, {760, 90},
                "Match " + std::to_string(i + 1) + ": <color=green>won</color> +" + std::to_string(10 + i) +
                    " <sprite name=\"Crystals\">",
                40);
    }
    auto& spinner =
        b.Image("Spinner", canvas, centre, {420, -40}, {120, 120}, "Sprites/Spinner").GetGameObject();
    // Turns on each step, whereas the clock's text changes only once a second.
    spinner.AddComponent<Spin>();
    spinner.AddComponent<ui::ControlGroup>().SetAlpha(0.8f);
    // Comes to 42 cells, 42 tokens, 26 arrows (7 + 7 + 6 + 6) and 58 elements, 20 of them labels.
    return b.counts;
}

} // namespace bench
