#pragma once
// The board scene during a match: the grid of cells, the arrows, the tokens in flight. A tap on an arrow
// or on a reachable cell becomes a token flying to its landing cell while every cell and arrow is
// locked; once it lands the match controller looks for a winner, and the board re-opens exactly the
// arrows whose first cell is still free.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/core/Board.h"
#include "game/core/Enums.h"
#include "game/match/FieldArrayLayout.h"
#include "game/shell/Singleton.h"

#include <vector>

namespace game {

class Arrow;
class ArrowsController;
class Field;
class Token;

// A campaign level's preset tokens, [row, column].
using TokenOwnerGrid = std::vector<std::vector<Enums::TokenOwner>>;

class GameboardManager : public Singleton<GameboardManager> {
public:
    // A token has been committed to a move (its flight has just started).
    engine::Event<> OnTokenDropped;

    // Set by the board builder.
    void SetFieldArrayLayout(FieldArrayLayout layout) { _fieldArrayLayout = std::move(layout); }
    void SetArrowsController(ArrowsController* controller);
    void SetTokenTemplate(engine::Prefab tokenTemplate) { _tokenTemplate = std::move(tokenTemplate); }
    const engine::Prefab& TokenTemplate() const { return _tokenTemplate; }

    // The grid, [row, column].
    const FieldGrid& Fields2DArray();
    // The cells that received a token in this match, in the order they were taken.
    std::vector<Field*> TakenFields() const;
    // Every arrow, locked or not, in the scene's order.
    const std::vector<Arrow*>& AvailableMoves();
    ArrowsController* GetArrowsController() const { return _arrowsController.Get(); }

    // Every cell emptied and unlocked, every arrow unlocked.
    void ResetFields();
    void SetupCampaingLevelBoard(const TokenOwnerGrid& board);
    // An unlocked arrow at random plays for the side to move; nothing when none is unlocked.
    void MakeRandomMove();

    // Every cell and arrow locked: the state after a match has been decided.
    void LockBoard();
    // The position on the scene as the rules see it.
    Board ToBoard();
    // True while a token is on its way to its cell.
    bool IsTokenInFlight() const;

protected:
    void Start() override;

private:
    void Init();
    void SetupFieldsArray();
    void DropToken(Field& selectedField);
    void DropToken(engine::Vec3 position, Enums::ArrowType arrowType, int columnRowIndex);
    Token& GetToken();
    void LockFields();
    void UnlockFields();
    bool UnlockArrows();
    bool CheckIfThereAreEnyEmptyFieldsLeft();
    // Whether no move is left; re-opens the board for the next move as a side effect.
    bool OnTokenLanded();
    Field* GetBestField(Enums::ArrowType arrowType, int columnRowIndex);
    Field* FindField(int fixedIndex, bool searchInColumn);
    Field* FindFieldReverse(int fixedIndex, bool searchInColumn);
    static bool ShouldSearchFieldInColumn(Enums::ArrowType arrowType);

    FieldArrayLayout _fieldArrayLayout;
    engine::Handle<ArrowsController> _arrowsController;
    engine::Prefab _tokenTemplate;
    FieldGrid _fields2DArray;
    std::vector<engine::Handle<Field>> _takenFields;
    std::vector<Field*> _possibleFields;
    engine::Handle<Token> _lastDroppedToken;
    engine::SubscriptionBag _subscriptions;
    bool _initialized = false;
};

} // namespace game
