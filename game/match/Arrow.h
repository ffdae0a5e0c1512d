#pragma once
// An insertion arrow at one end of a row or a column. Its place among its group's siblings is the line
// it feeds; a click (or the computer's selection) asks the gameboard manager to insert a token.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Coords.h"
#include "game/core/Enums.h"
#include "game/core/Move.h"
#include "game/match/TutorialLockableObject.h"
#include "game/shell/IMoveClickSource.h"

#include <vector>

namespace game {

class Arrow : public TutorialLockableObject, public IMoveClickSource {
public:
    static constexpr float ANIM_TIME = 0.2f;
    static constexpr float HALF_ALPHA = 0.5f;
    static constexpr float FULL_ALPHA = 1.0f;

    // (the arrow's world position, its type, its line index)
    engine::Event<engine::Vec3, Enums::ArrowType, int> OnMakeMove;
    engine::Event<> OnArrowClicked;
    // A click on an arrow is always a correct move.
    engine::Subscription SubscribeMoveClick(std::function<void(bool)> onClick) override {
        return OnArrowClicked.Subscribe([onClick = std::move(onClick)] { onClick(true); });
    }

    // Set by the board builder before the arrow wakes.
    void SetArrowType(Enums::ArrowType type) { _arrowType = type; }
    Enums::ArrowType ArrowType() const { return _arrowType; }
    Coords FirstFieldCoords() const { return _firstFieldCoords; }
    // The column for a column arrow, the row for a row arrow.
    int LineIndex() const { return GetMove().GetLineIndex(); }
    Move GetMove() const { return Move(_arrowType, _firstFieldCoords); }
    bool IsLocked() const { return _isLocked; }

    // The computer's move: nothing while locked; no analytics, no OnArrowClicked.
    void Select();
    // A timed-out turn's random move: no lock test, no analytics.
    void AutoClick();
    void LockArrow();
    // Unlocks unless the list holds this arrow's first cell.
    void UnlockArrow(const std::vector<Coords>* takenFieldCoords = nullptr);
    void HighlightOnTutorial(bool state) override;
    // Whether a person may move now (their turn, and no computer about to move): while not, every arrow
    // shows dimmed like a locked one, even where it stays open for the computer's move.
    void SetOpenToPlayer(bool open);
    bool IsOpenToPlayer() const { return _isOpenToPlayer; }
    // The opacity the picture shows, or is fading to: full only when a tap would play the arrow.
    float TargetAlpha() const { return _targetAlpha; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnObjectClicked() override;

private:
    Coords GetFirstFieldCoords(int rowOrColumnIndex) const;
    void OnClick();
    void OnSelected();
    void RefreshLook();

    Enums::ArrowType _arrowType = Enums::ArrowType::TopColumn;
    Coords _firstFieldCoords;
    bool _isLocked = false;
    bool _isOpenToPlayer = true;
    float _targetAlpha = FULL_ALPHA;
    engine::Handle<engine::render::SpriteRenderer> _spriteRenderer;
};

} // namespace game
