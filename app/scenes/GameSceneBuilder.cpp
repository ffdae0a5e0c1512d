#include "app/scenes/GameSceneBuilder.h"

#include "app/scenes/BoardTapEcho.h"
#include "app/scenes/SceneColors.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/BoardGeometry.h"
#include "game/core/Enums.h"
#include "game/ui/CameraSizeController.h"
#include "game/ui/InterfaceScalerRatioSetup.h"
#include "game/ui/WidgetBuilders.h"

#include <fmt/format.h>

namespace game {

using namespace engine;
using engine::physics::Layers;
using engine::render::SpriteLibrary;
using engine::render::SpriteRenderer;

namespace {

SpriteRenderer& AddSprite(GameObject& object, std::string_view path, std::string_view name,
                          std::string_view sheet, std::string_view layer, int order = 0) {
    auto& sprite = object.AddComponent<SpriteRenderer>(SpriteLibrary::LoadOrPlaceholder(path, name, sheet));
    sprite.SetSortingLayer(layer);
    sprite.SetSortingOrder(order);
    return sprite;
}

// Where a token from the arrow's side enters: one unit outside the first cell, against the travel.
Vec2 ArrowPosition(const Move& move) {
    const Vec2 first = GameSceneBuilder::CellCentre(move.firstFieldCoords.x, move.firstFieldCoords.y);
    switch (move.arrowType) {
    case Enums::ArrowType::TopColumn:
        return first + Vec2{0, 1};
    case Enums::ArrowType::BottomColumn:
        return first + Vec2{0, -1};
    case Enums::ArrowType::LeftRow:
        return first + Vec2{-1, 0};
    case Enums::ArrowType::RightRow:
        return first + Vec2{1, 0};
    }
    return first;
}

// The arrow picture points down; turned about z (counter-clockwise) to point into the board.
float ArrowRotation(Enums::ArrowType type) {
    switch (type) {
    case Enums::ArrowType::TopColumn:
        return 0;
    case Enums::ArrowType::BottomColumn:
        return 180;
    case Enums::ArrowType::LeftRow:
        return 90;
    case Enums::ArrowType::RightRow:
        return -90;
    }
    return 0;
}

struct TokenPlacement {
    int row, column;
    bool yellow;
};

// A match a few moves in: tokens slid to the far edges and stacked in the middle column.
constexpr TokenPlacement TOKENS[] = {{5, 3, true},  {5, 4, false}, {4, 3, true},
                                     {2, 0, false}, {3, 6, true},  {0, 2, false}};

} // namespace

std::string GameSceneBuilder::CellName(int row, int column) {
    return fmt::format("R{}C{}", row, column);
}

void GameSceneBuilder::Build(World& world) {
    World::CreationBatch batch(world);

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<render::Camera>(CAMERA_SIZE).SetBackgroundColor(SceneColors::TABLE);
    world.CreateObject("CameraSizeController")
        .AddComponent<CameraSizeController>()
        .SetBoardWidth(BOARD_WIDTH);

    // The interface first: the board's taps report to its status line.
    ui::Canvas& canvas = WidgetBuilders::BuildCanvas(world, "Canvas");
    GameObject& canvasObject = canvas.GetGameObject();
    canvasObject.AddComponent<InterfaceScalerRatioSetup>();
    auto& title = WidgetBuilders::BuildLabel(canvasObject, "Title", "Edgewise", 120, {1000, 170}, {0, 760});
    title.SetFont("DejaVu Sans Bold");
    title.SetColor(Color::FromRGBA8(255, 200, 58));
    auto& status = WidgetBuilders::BuildLabel(canvasObject, "Status", "Tap an arrow or a cell", 52,
                                              {1000, 90}, {0, 630});
    status.SetColor(SceneColors::SOFT_TEXT);

    GameObject& board = world.CreateObject("Board");
    AddSprite(board, "Sprites", "BoardBackground", "", "FieldBackground");

    GameObject& cells = world.CreateObject("Cells", &board);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            GameObject& cell = world.CreateObject(CellName(r, c), &cells);
            const Vec2 at = CellCentre(r, c);
            cell.SetPosition({at.x, at.y, 0});
            cell.SetLayer(Layers::FIELD);
            AddSprite(cell, "Sprites", "Cell", "", "Field");
            cell.AddComponent<physics::CircleCollider2D>(0.5f);
            GameObject& glowObject = world.CreateObject("Glow", &cell);
            auto& glow = AddSprite(glowObject, "Sprites", "CellGlow", "", "Field", 1);
            glow.SetAlpha(0);
            cell.AddComponent<BoardTapEcho>().Setup(fmt::format("cell {},{}", r, c), &glow, 0, &status);
        }

    GameObject& arrows = world.CreateObject("Arrows", &board);
    for (const auto& line : BoardGeometry::Standard().GetArrows()) {
        const Move& move = line.move;
        const std::string name = std::string(Enums::GetEnumName(move.arrowType));
        const int index = move.GetLineIndex();
        GameObject& arrow = world.CreateObject(name + std::to_string(index), &arrows);
        const Vec2 at = ArrowPosition(move);
        arrow.SetPosition({at.x, at.y, 0});
        arrow.SetRotation(ArrowRotation(move.arrowType));
        arrow.SetLayer(Layers::ARROW);
        GameObject& glowObject = world.CreateObject("Glow", &arrow);
        glowObject.SetLocalScale({0.8f, 0.8f, 1});
        auto& glow = AddSprite(glowObject, "Sprites", "TokenGlow", "", "Arrow", 0);
        glow.SetAlpha(0);
        AddSprite(arrow, "Sprites", "Arrow", "", "Arrow", 1);
        arrow.AddComponent<physics::CircleCollider2D>(0.45f);
        arrow.AddComponent<BoardTapEcho>().Setup(fmt::format("{} {}", name, index), &glow, 0, &status);
    }

    GameObject& tokens = world.CreateObject("Tokens", &board);
    int count = 0;
    for (const auto& t : TOKENS) {
        const char* skin = t.yellow ? "YellowToken" : "RedToken";
        GameObject& token = world.CreateObject(skin + std::to_string(++count), &tokens);
        const Vec2 at = CellCentre(t.row, t.column);
        token.SetPosition({at.x, at.y, 0});
        token.SetLayer(t.yellow ? Layers::PLAYER_TOKEN : Layers::OPPONENT_TOKEN);
        AddSprite(token, "Tokens", skin, "Tokens", "Piece");
        token.AddComponent<physics::CircleCollider2D>(0.4f);
    }
}

} // namespace game
