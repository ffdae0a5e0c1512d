/*
 * Turns arrow clicks and cell taps into flying tokens and guards the board between moves. Both
 * kinds of input end in the DropToken overload that takes a position: it finds the landing cell,
 * locks cells and arrows, records the cell as taken and launches a pooled token. The landing
 * callback hands OnTokenLanded to the GameManager, and that step re-opens the board and reports
 * whether play can go on. The shared record is _takenFields, from which UnlockArrows works, while
 * _possibleFields is scratch space rewritten by each path search. The grid exists once Init has
 * run, so the public entry points that may come before Start call it themselves.
 */
#include "game/match/GameboardManager.h"

#include "engine/core/GameObject.h"
#include "game/core/CollectionsExtensions.h"
#include "game/core/Constants.h"
#include "game/core/Randomizer.h"
#include "game/match/Arrow.h"
#include "game/match/ArrowsController.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"
#include "game/match/Token.h"
#include "game/services/EventsManager.h"

#include <stdexcept>
#include <string>

namespace game {

using Enums::ArrowType;

// Has to come before Init, which wires the arrows once: a controller set later would not get the
// drop callback from here.
void GameboardManager::SetArrowsController(ArrowsController* controller) {
    _arrowsController = controller;
}

// A duplicate instance must not initialise, or its callbacks would be attached to the same cells
// and arrows as well.
void GameboardManager::Start() {
    if (!IsDuplicate())
        Init();
}

void GameboardManager::Init() {
    // Whichever comes first, Start or an accessor such as Fields2DArray, does the setup; a second
    // run would subscribe the callbacks again.
    if (_initialized)
        return;
    // Set before the work begins, so that an accessor called during the setup returns at once
    // instead of starting it over.
    _initialized = true;
    SetupFieldsArray();
    // A clicked arrow supplies its own line, so this route goes straight to the drop; a tapped
    // cell has to find a suitable arrow first.
    if (ArrowsController* controller = _arrowsController.Get())
        controller->InitArrows([this](engine::Vec3 position, ArrowType arrowType, int columnRowIndex) {
            DropToken(position, arrowType, columnRowIndex);
        });
    // The computer's turn leaves its arrows open for its move but not for the player's taps: they show so.
    if (GameManager* gameManager = GameManager::Instance())
        _subscriptions += gameManager->OnTurnSwitched.Subscribe([this, gameManager](Enums::TurnType) {
            if (ArrowsController* controller = _arrowsController.Get())
                controller->SetOpenToPlayer(gameManager->IsPlayerOrSecondPlayerTurn());
        });
}

// Cells learn their [row, column] here and get the tap callback. The subscriptions are kept in
// _subscriptions together with the turn listener. Positions without a cell are skipped, as in the
// other grid loops.
void GameboardManager::SetupFieldsArray() {
    _fields2DArray = _fieldArrayLayout.To2DArray();
    for (int r = 0; r < _fields2DArray.GetRowsCount(); ++r)
        for (int c = 0; c < _fields2DArray.GetColumnsCount(); ++c)
            if (Field* field = _fields2DArray.At(r, c))
                _subscriptions += field->SetupField(r, c, [this](Field& selected) { DropToken(selected); });
}

const FieldGrid& GameboardManager::Fields2DArray() {
    Init();
    return _fields2DArray;
}

// Cells whose handle no longer resolves are left out, so the result can be shorter than
// _takenFields; the order is kept and no entry is null.
std::vector<Field*> GameboardManager::TakenFields() const {
    std::vector<Field*> fields;
    for (const auto& handle : _takenFields)
        if (Field* field = handle.Get())
            fields.push_back(field);
    return fields;
}

const std::vector<Arrow*>& GameboardManager::AvailableMoves() {
    // The function returns a reference, so the case without a controller needs an empty list that
    // outlives the call.
    static const std::vector<Arrow*> none;
    Init();
    ArrowsController* controller = _arrowsController.Get();
    return controller ? controller->Arrows() : none;
}

void GameboardManager::ResetFields() {
    Init();
    // The record has to go along with the tokens: UnlockArrows passes it to the controller, and
    // stale entries would count as taken cells in the next match.
    _takenFields.clear();
    _possibleFields.clear();
    if (ArrowsController* controller = _arrowsController.Get())
        controller->ResetArrows();
    UnlockFields();
    for (int r = 0; r < _fields2DArray.GetRowsCount(); ++r)
        for (int c = 0; c < _fields2DArray.GetColumnsCount(); ++c)
            if (Field* field = _fields2DArray.At(r, c))
                field->ResetField();
}

// Places a level's preset tokens. They are added to whatever the board and _takenFields already
// hold, so an earlier match has to be cleared with ResetFields first.
void GameboardManager::SetupCampaingLevelBoard(const TokenOwnerGrid& board) {
    Init();
    const int rows = _fields2DArray.GetRowsCount();
    const int columns = _fields2DArray.GetColumnsCount();
    // The whole shape is checked before a token is created, so a misfit throws without leaving a
    // half-filled board. On a 6 x 7 grid, six rows of which one has 6 cells are refused.
    bool fits = board.size() == static_cast<std::size_t>(rows);
    for (const auto& row : board)
        fits = fits && row.size() == static_cast<std::size_t>(columns);
    if (!fits)
        throw std::invalid_argument("SetupCampaingLevelBoard -- the level's board is not " +
                                    std::to_string(rows) + " x " + std::to_string(columns));
    // Locked first, so that the closing UnlockArrows decides from the preset tokens which arrows
    // open.
    if (ArrowsController* controller = _arrowsController.Get())
        controller->LockArrows();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Enums::TokenOwner owner = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            Field* field = _fields2DArray.At(r, c);
            if (owner == Enums::TokenOwner::None || !field)
                continue;
            PooledObject::GetPooledInstance<Token>(_tokenTemplate).InitForCampaign(owner, *field);
            // Presets count as taken like played tokens; otherwise UnlockArrows would not know
            // that they block a line's first cell.
            _takenFields.push_back(field);
        }
    UnlockArrows();
}

void GameboardManager::MakeRandomMove() {
    ArrowsController* controller = _arrowsController.Get();
    if (!controller)
        return;
    const std::vector<Arrow*> unlocked = controller->GetUnlockedArrows();
    // The random pick needs at least one element, so a board with no unlocked arrow returns here.
    if (unlocked.empty())
        return;
    Randomizer::GetRandomElement(unlocked)->AutoClick();
}

void GameboardManager::LockBoard() {
    LockFields();
    if (ArrowsController* controller = _arrowsController.Get())
        controller->LockArrows();
}

// Builds a separate copy, so later drops do not change a Board already handed out. Positions
// without a cell keep the value Board gave them at construction.
Board GameboardManager::ToBoard() {
    Init();
    Board board(_fields2DArray.GetRowsCount(), _fields2DArray.GetColumnsCount());
    for (int r = 0; r < _fields2DArray.GetRowsCount(); ++r)
        for (int c = 0; c < _fields2DArray.GetColumnsCount(); ++c)
            if (const Field* field = _fields2DArray.At(r, c))
                board.SetCell({r, c}, field->GetCurrentTokenOwner());
    return board;
}

bool GameboardManager::IsTokenInFlight() const {
    const Token* token = _lastDroppedToken.Get();
    return token && token->IsFlying();
}

// Plays a tapped cell by searching backwards for an arrow whose token would stop exactly there. On
// an empty 6 x 7 grid a tap on [5, 3] matches the top arrow of column 3; [2, 3] matches it only
// once [3, 3] is taken.
void GameboardManager::DropToken(Field& selectedField) {
    const Coords tapped = selectedField.FieldCoords();
    std::vector<Arrow*> candidates;
    // An arrow's first cell lies on its own line, so an arrow that can reach the tapped cell
    // shares a row or column with it. Others may pass this coarse test too; the exact comparison
    // below sorts them out.
    for (Arrow* arrow : AvailableMoves())
        if (!arrow->IsLocked() &&
            (arrow->FirstFieldCoords().x == tapped.x || arrow->FirstFieldCoords().y == tapped.y))
            candidates.push_back(arrow);
    // Several arrows can end in the same cell: on an empty 6 x 7 grid both the top arrow of column
    // 6 and the left arrow of row 5 stop at [5, 6]. Shuffling lets chance choose between them.
    CollectionsExtensions::Shuffle(candidates);
    for (Arrow* arrow : candidates) {
        if (GetBestField(arrow->ArrowType(), arrow->LineIndex()) != &selectedField)
            continue;
        AnalyticsEvents::EventsManager::SendCorrectEmptyFieldClickEvent();
        DropToken(arrow->GetGameObject().Position(), arrow->ArrowType(), arrow->LineIndex());
        selectedField.OnFieldClick(true);
        return;
    }
    AnalyticsEvents::EventsManager::SendIncorrectEmptyFieldClickEvent();
    selectedField.ShowRedGlow();
    // The trial searches above leave the last candidate's path in here.
    _possibleFields.clear();
    selectedField.OnFieldClick(false);
}

// Commits a move. When the line has no free first cell or the index is out of range there is no
// target, and nothing is locked, recorded or announced.
void GameboardManager::DropToken(engine::Vec3 position, ArrowType arrowType, int columnRowIndex) {
    Field* target = GetBestField(arrowType, columnRowIndex);
    if (target) {
        // Locking comes before the launch, so no second move can start while this token is in the
        // air.
        LockFields();
        // Recorded at launch rather than on landing, so the cell is already in the list when
        // UnlockArrows runs after the flight.
        _takenFields.push_back(target);
        if (ArrowsController* controller = _arrowsController.Get())
            controller->LockArrows();
        Token& token = GetToken();
        _lastDroppedToken = &token;
        // Landing does not re-open the board directly: the GameManager looks for a winner first
        // and receives OnTokenLanded as the step to run.
        token.Drop(position, *target, [this] {
            if (GameManager* gameManager = GameManager::Instance())
                gameManager->CheckIfSomeoneHasWon([this] { return OnTokenLanded(); });
        });
        // Raised last, so listeners find the board locked, the cell recorded and the token
        // launched.
        OnTokenDropped();
    }
    _possibleFields.clear();
}

// A pooled token may have been used before, so it is initialised for the current turn on each
// request. Without a GameManager it counts as the player's.
Token& GameboardManager::GetToken() {
    Token& token = PooledObject::GetPooledInstance<Token>(_tokenTemplate);
    const GameManager* gameManager = GameManager::Instance();
    token.Init(gameManager ? gameManager->CurrentTurn() : Enums::TurnType::PlayerTurn);
    return token;
}

void GameboardManager::LockFields() {
    for (int r = 0; r < _fields2DArray.GetRowsCount(); ++r)
        for (int c = 0; c < _fields2DArray.GetColumnsCount(); ++c)
            if (Field* field = _fields2DArray.At(r, c))
                field->SetIsLockedState(true);
}

void GameboardManager::UnlockFields() {
    for (int r = 0; r < _fields2DArray.GetRowsCount(); ++r)
        for (int c = 0; c < _fields2DArray.GetColumnsCount(); ++c)
            if (Field* field = _fields2DArray.At(r, c))
                field->SetIsLockedState(false);
}

// OnTokenLanded reads a true result as "no move is left". Without a controller there is no arrow
// to open, so that case is true as well.
bool GameboardManager::UnlockArrows() {
    std::vector<Coords> taken;
    for (const Field* field : TakenFields())
        taken.push_back(field->FieldCoords());
    ArrowsController* controller = _arrowsController.Get();
    return controller ? controller->UnlockArrows(taken) : true;
}

bool GameboardManager::CheckIfThereAreEnyEmptyFieldsLeft() {
    for (int r = 0; r < _fields2DArray.GetRowsCount(); ++r)
        for (int c = 0; c < _fields2DArray.GetColumnsCount(); ++c)
            if (const Field* field = _fields2DArray.At(r, c); field && field->IsFieldEmpty())
                return true;
    return false;
}

bool GameboardManager::OnTokenLanded() {
    // Arrows come first: if none can be opened the match is over, and the cells stay locked.
    if (UnlockArrows())
        return true;
    UnlockFields();
    return !CheckIfThereAreEnyEmptyFieldsLeft();
}

// Types other than the two column ones are treated as rows.
bool GameboardManager::ShouldSearchFieldInColumn(ArrowType arrowType) {
    return arrowType == ArrowType::TopColumn || arrowType == ArrowType::BottomColumn;
}

// Finds where a token from this arrow would stop, or null. The valid index depends on the
// direction: on a 6 x 7 grid a column arrow takes 0 to 6, a row arrow 0 to 5.
Field* GameboardManager::GetBestField(ArrowType arrowType, int columnRowIndex) {
    const bool inColumn = ShouldSearchFieldInColumn(arrowType);
    const int lines = inColumn ? _fields2DArray.GetColumnsCount() : _fields2DArray.GetRowsCount();
    if (columnRowIndex < 0 || columnRowIndex >= lines)
        return nullptr;
    // Top and left arrows enter at index 0 and walk upwards through the indices; the other two
    // enter at the far end and walk back.
    const bool forwards = arrowType == ArrowType::TopColumn || arrowType == ArrowType::LeftRow;
    return forwards ? FindField(columnRowIndex, inColumn) : FindFieldReverse(columnRowIndex, inColumn);
}

// Empty cells are collected from the arrow's end until the first taken one; the token stops in the last.
Field* GameboardManager::FindField(int fixedIndex, bool searchInColumn) {
    _possibleFields.clear();
    const int length = searchInColumn ? _fields2DArray.GetRowsCount() : _fields2DArray.GetColumnsCount();
    for (int i = 0; i < length; ++i) {
        Field* field = searchInColumn ? _fields2DArray.At(i, fixedIndex) : _fields2DArray.At(fixedIndex, i);
        // A missing cell ends the path just as a taken one does. With six rows and a token in row
        // 4, cells 0 to 3 are collected and row 3 is returned.
        if (!field || !field->IsFieldEmpty())
            break;
        _possibleFields.push_back(field);
    }
    // Nothing collected means the very first cell is blocked, which callers see as null.
    return _possibleFields.empty() ? nullptr : _possibleFields.back();
}

// Mirror of FindField from the high end: in a row of seven with a token in column 4, columns 6 and
// 5 are collected and column 5 is returned.
Field* GameboardManager::FindFieldReverse(int fixedIndex, bool searchInColumn) {
    _possibleFields.clear();
    const int length = searchInColumn ? _fields2DArray.GetRowsCount() : _fields2DArray.GetColumnsCount();
    for (int i = length - 1; i >= 0; --i) {
        Field* field = searchInColumn ? _fields2DArray.At(i, fixedIndex) : _fields2DArray.At(fixedIndex, i);
        if (!field || !field->IsFieldEmpty())
            break;
        _possibleFields.push_back(field);
    }
    return _possibleFields.empty() ? nullptr : _possibleFields.back();
}

} // namespace game
