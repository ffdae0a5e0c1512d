/*
 * Creates the match scene's objects in code: the board with its cells, arrows and touch area, the
 * managers and the three bots. Build works from the leaves up, since cells and arrows must exist
 * before GameboardManager can be given pointers to them, and GameManager and the touch area in
 * turn need GameboardManager. The name and path functions describe the same tree that Build
 * creates, so a change to an object's name or parent has to be made in both.
 */
#include "app/scenes/BoardBuilder.h"

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/platform/AudioSource.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/BoardGeometry.h"
#include "game/core/Enums.h"
#include "game/match/Arrow.h"
#include "game/match/ArrowsController.h"
#include "game/match/BoardTouchArea.h"
#include "game/match/EasyBot.h"
#include "game/match/EnemyManager.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/match/HardBot.h"
#include "game/match/MediumBot.h"
#include "game/match/Token.h"

#include <fmt/format.h>

namespace game {

using namespace engine;
using engine::physics::Layers;
using engine::render::SpriteLibrary;
using engine::render::SpriteRenderer;

namespace {

// Returns the new renderer so that callers can go on to set its alpha or pass its address to the
// component that drives it. Within a layer the order separates overlapping pictures.
SpriteRenderer& AddSprite(GameObject& object, std::string_view path, std::string_view name,
                          std::string_view sheet, std::string_view layer, int order = 0) {
    auto& sprite = object.AddComponent<SpriteRenderer>(SpriteLibrary::LoadOrPlaceholder(path, name, sheet));
    sprite.SetSortingLayer(layer);
    sprite.SetSortingOrder(order);
    return sprite;
}

// The arrow picture points down; turned about z (counter-clockwise) to point into the board.
float ArrowRotation(Enums::ArrowType type) {
    // TopColumn arrows sit above the board and keep the picture's direction. For LeftRow, 90
    // degrees counter-clockwise turns down (0, -1) into right (1, 0); -90 turns it into left for
    // RightRow.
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
    // Reached only by a value that no case names; the picture then stays unturned.
    return 0;
}

// The line index alone repeats from one arrow type to the next, so the type is part of the name.
std::string ArrowName(const Move& move) {
    return std::string(Enums::GetEnumName(move.arrowType)) + std::to_string(move.GetLineIndex());
}

// Fills an empty root object as a token. The skin is on the root and the glow on a child, so the
// glow can have its own scale while it moves with the token. Token comes last because it is handed
// the renderers and the sound source made before it.
void BuildToken(GameObject& root) {
    World& world = root.GetWorld();
    auto& skin = AddSprite(root, "Tokens", "YellowToken", "Tokens", "Piece");
    GameObject& glowObject = world.CreateObject("Glow", &root);
    glowObject.SetLocalScale({1.3f, 1.3f, 1});
    // The halo is drawn over the cells (above their rims and the red ring), so that it spreads over the
    // neighbouring slots unbroken; its picture is clear where the token's face is.
    auto& glow = AddSprite(glowObject, "Sprites", "TokenGlow", "", "Field", BoardBuilder::TOKEN_GLOW_ORDER);
    root.AddComponent<physics::CircleCollider2D>(BoardBuilder::TOKEN_RADIUS);
    auto& sound = root.AddComponent<platform::AudioSource>();
    auto& token = root.AddComponent<Token>();
    token.SetRenderers(&skin, &glow);
    token.SetSoundSource(&sound);
}

template <class T> T& AddBot(World& world, GameObject& parent, const char* name) {
    GameObject& object = world.CreateObject(name, &parent);
    // Switched off before the bot component is added, so the component is never on an active
    // object here; each bot starts out inactive.
    object.SetActive(false);
    return object.AddComponent<T>();
}

} // namespace

// Puts an arrow one unit outside the board, next to the first cell of its line. In
// firstFieldCoords x is the row and y the column, the order CellCentre takes: a TopColumn move
// starting at (0, 3) gives the centre of row 0, column 3, moved up by 1.
Vec2 BoardBuilder::ArrowPosition(const Move& move) {
    const Vec2 first = CellCentre(move.firstFieldCoords.x, move.firstFieldCoords.y);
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

std::string BoardBuilder::CellName(int row, int column) {
    return fmt::format("R{}C{}", row, column);
}

// Follows the parents that Build sets up: row 2, column 3 gives "Board/Cells/R2C3".
std::string BoardBuilder::CellPath(int row, int column) {
    return "Board/Cells/" + CellName(row, column);
}

// The type's name appears twice, once for the group object and once at the start of the arrow's
// own name.
std::string BoardBuilder::ArrowPath(const Move& move) {
    return "Board/Arrows/" + std::string(Enums::GetEnumName(move.arrowType)) + "/" + ArrowName(move);
}

// Made on the first call and shared from then on; the static keeps the returned reference valid
// between calls.
const Prefab& BoardBuilder::TokenTemplate() {
    static const Prefab prefab("Token", &BuildToken);
    return prefab;
}

GameManager& BoardBuilder::Build(World& world) {
    // Stays in scope until Build returns, so the creation and wiring of the whole scene fall
    // within one batch.
    World::CreationBatch batch(world);

    GameObject& board = world.CreateObject("Board");
    AddSprite(board, "Sprites", "BoardBackground", "", "FieldBackground");

    FieldArrayLayout layout;
    layout.rowsCount = ROWS;
    layout.colsCount = COLUMNS;
    GameObject& cells = world.CreateObject("Cells", &board);
    for (int r = 0; r < ROWS; ++r) {
        FieldArrayLayout::RowData row;
        for (int c = 0; c < COLUMNS; ++c) {
            GameObject& cell = world.CreateObject(CellName(r, c), &cells);
            const Vec2 at = CellCentre(r, c);
            cell.SetPosition({at.x, at.y, 0});
            cell.SetLayer(Layers::FIELD);
            AddSprite(cell, "Sprites", "Cell", "", "Field");
            cell.AddComponent<physics::CircleCollider2D>(0.5f);
            GameObject& glowObject = world.CreateObject("Glow", &cell);
            auto& glow = AddSprite(glowObject, "Sprites", "CellGlow", "", "Field", CELL_GLOW_ORDER);
            // Starts fully transparent; the field gets this renderer below and can show it.
            glow.SetAlpha(0);
            auto& field = cell.AddComponent<Field>();
            field.SetGlow(&glow);
            // Fields are appended by column and rows by row number, so the field at position 3 of
            // the row at position 2 belongs to cell R2C3. Changing the order of these loops would
            // break that match.
            row.row.emplace_back(&field);
        }
        layout.rows.push_back(std::move(row));
    }

    GameObject& arrows = world.CreateObject("Arrows", &board);
    auto& controller = arrows.AddComponent<ArrowsController>();
    for (const auto type : Enums::GetValues<Enums::ArrowType>()) {
        // Groups are made even if no arrow has their type, and the group name is the middle part
        // of ArrowPath.
        GameObject& group = world.CreateObject(std::string(Enums::GetEnumName(type)), &arrows);
        // The geometry lists the arrows in the scene's order, each group by its line.
        for (const auto& line : BoardGeometry::Standard().GetArrows()) {
            const Move& move = line.move;
            // The inner loop goes through the complete arrow list for each type, so skipping the
            // others places every arrow once, under its own group.
            if (move.arrowType != type)
                continue;
            GameObject& arrow = world.CreateObject(ArrowName(move), &group);
            const Vec2 at = ArrowPosition(move);
            arrow.SetPosition({at.x, at.y, 0});
            arrow.SetRotation(ArrowRotation(move.arrowType));
            arrow.SetLayer(Layers::ARROW);
            AddSprite(arrow, "Sprites", "Arrow", "", "Arrow", 1);
            GameObject& glowObject = world.CreateObject("Glow", &arrow);
            glowObject.SetLocalScale({0.8f, 0.8f, 1});
            // Order 0 puts the glow below the arrow picture, which has order 1 in the same layer.
            AddSprite(glowObject, "Sprites", "TokenGlow", "", "Arrow", 0).SetAlpha(0);
            arrow.AddComponent<physics::CircleCollider2D>(0.45f);
            arrow.AddComponent<Arrow>().SetArrowType(move.arrowType);
        }
    }

    auto& gameboardManager = board.AddComponent<GameboardManager>();
    // The layout is moved away here and must not be used afterwards.
    gameboardManager.SetFieldArrayLayout(std::move(layout));
    gameboardManager.SetArrowsController(&controller);
    gameboardManager.SetTokenTemplate(TokenTemplate());

    // Behind everything (farther from the camera), so a cell's or an arrow's own collider answers first.
    GameObject& touchArea = world.CreateObject("TouchArea", &board);
    touchArea.SetPosition({0, 0, 1});
    touchArea.SetLayer(Layers::FIELD);
    // The radius is computed from the board's size, so it follows a change of ROWS or COLUMNS.
    touchArea.AddComponent<physics::CircleCollider2D>(BoardTouchArea::CoveringRadius(ROWS, COLUMNS));
    touchArea.AddComponent<BoardTouchArea>().SetGameboardManager(&gameboardManager);

    auto& gameManager = world.CreateObject("GameManager").AddComponent<GameManager>();
    gameManager.SetGameboardManager(&gameboardManager);

    // EnemyManager gets its bots only after all three exist, each filed under its difficulty. They
    // are children of its object, while the object itself, like GameManager's, stands beside the
    // board and not under it.
    GameObject& enemies = world.CreateObject("EnemyManager");
    Bots bots;
    bots.Add(Enums::AIDifficulty::Easy, &AddBot<EasyBot>(world, enemies, "EasyBot"));
    bots.Add(Enums::AIDifficulty::Medium, &AddBot<MediumBot>(world, enemies, "MediumBot"));
    bots.Add(Enums::AIDifficulty::Hard, &AddBot<HardBot>(world, enemies, "HardBot"));
    enemies.AddComponent<EnemyManager>().SetBots(std::move(bots));
    return gameManager;
}

} // namespace game
