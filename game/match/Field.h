#pragma once
// One cell of the board: it holds at most one token, turns an accepted tap into a move request for the
// gameboard manager, and flashes red when it cannot be reached.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "game/core/Coords.h"
#include "game/core/Enums.h"
#include "game/match/TutorialLockableObject.h"
#include "game/shell/IMoveClickSource.h"

namespace game {

class Token;

class Field : public TutorialLockableObject, public IMoveClickSource {
public:
    static constexpr float ANIM_TIME = 0.05f;
    static constexpr float MAX_ALPHA_VALUE = 0.9f;
    static constexpr float GLOW_HOLD_TIME = 0.2f;

    // This cell was chosen as a target (an accepted tap, or the tutorial's scripted move).
    engine::Event<Field&> OnMakeMove;
    // A tap on this cell was judged: true when a token was sent here.
    engine::Event<bool> OnFieldClicked;
    engine::Subscription SubscribeMoveClick(std::function<void(bool)> onClick) override {
        return OnFieldClicked.Subscribe(std::move(onClick));
    }

    // Set by the board builder: the red glow over the cell.
    void SetGlow(engine::render::SpriteRenderer* glow) { _fieldGlow = glow; }
    engine::render::SpriteRenderer* GetGlow() const { return _fieldGlow.Get(); }

    Coords FieldCoords() const { return _fieldCoords; }

    // The tutorial plays the scripted opponent this way: no checks.
    void BotClick() { OnMakeMove(*this); }
    void OnFieldClick(bool isCorrectMove) { OnFieldClicked(isCorrectMove); }
    engine::Subscription SetupField(int x, int y, std::function<void(Field&)> onMakeMove);
    void SetIsLockedState(bool state) { _isLocked = state; }
    bool IsLocked() const { return _isLocked; }
    void PlaceTokenInField(Token& token);
    Token* GetCurrentToken() const { return _currentToken.Get(); }
    Enums::TokenOwner GetCurrentTokenOwner() const;
    bool IsFieldEmpty() const { return _currentToken.Get() == nullptr; }
    // Sends the resting token back to its pool, hides the glow and empties the cell.
    void ResetField();
    void ShowRedGlow();
    void HideGlow();
    void HighlightOnTutorial(bool state) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnObjectClicked() override;

private:
    engine::Handle<engine::render::SpriteRenderer> _fieldGlow;
    engine::Handle<engine::render::SpriteRenderer> _spriteRenderer;
    engine::Handle<Token> _currentToken;
    engine::tween::SequencePtr _glowSequence;
    Coords _fieldCoords;
    bool _isLocked = false;
};

} // namespace game
