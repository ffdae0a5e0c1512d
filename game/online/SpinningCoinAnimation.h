#pragma once
// The coin that decides who starts a ranked match. It jumps in from beside the screen along a curve,
// then makes half turns about its vertical axis, each 1.25 times longer than the one before, and comes
// to rest showing the face of the side that starts: the opponent's face is its resting face, so 14 half
// turns leave the opponent's face up and 15 the player's.
//
// On the flat screen a turn about the vertical axis is drawn as the coin seen from the front: the face
// toward the player is squeezed horizontally by cos(angle) and the face shown changes at the edge-on
// moments; between the two faces runs the coin's rim, half in each side's colour, widest when the coin
// stands edge-on. A face is its side's token skin.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace game {

class SpinningCoinAnimation : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr float ANIM_ANGLE_INCREMENTATION = 180.0f;
    static constexpr float INITIAL_ANIM_TIME = 0.05f;
    static constexpr float TIME_MULTIPLIER = 1.25f;
    // Half turns when the opponent starts; one more when the player does. Kept even, so that the coin
    // rests on its resting face (the opponent's) after exactly this many.
    static constexpr int CYCLES = 14;
    static constexpr float CURVE_WIDTH_FACTOR = 1.0f;
    static constexpr float JUMP_ANIM_TIME = 1.0f;
    // How far beside its resting place the coin starts its jump, in widths of the visible screen.
    static constexpr float JUMP_START_FACTOR = 0.5f * 1.15f;
    // The rim's thickness, in diameters of the coin.
    static constexpr float THICKNESS = 0.16f;

    // Set by whoever builds the coin: its two faces and the two halves of its rim, children of the coin.
    struct Parts {
        engine::ui::Image* playerTokenSprite = nullptr;
        engine::ui::Image* opponentTokenSprite = nullptr;
        engine::ui::Image* playerTokenWall = nullptr;
        engine::ui::Image* opponentTokenWall = nullptr;
    };
    void SetParts(const Parts& parts);

    // Shows the coin dressed in the two sides' skins and colours and tosses it; `onAnimationFinish` runs
    // when it has come to rest.
    void SpinAnimation(bool playerStarts, Action onAnimationFinish);
    // Stops a toss where it is; its finish never runs.
    void Stop();

    // Seconds the toss's half turns take together: 4.35 for 14, 5.48 for 15.
    static float HalfTurnsDuration(int halfTurns);
    static int HalfTurnsFor(bool playerStarts) { return CYCLES + (playerStarts ? 1 : 0); }

    bool IsSpinning() const { return _sequence && _sequence->IsActive(); }
    // Degrees turned since the toss began (0 at rest before it, 180 per half turn).
    float Angle() const { return _angle; }
    // Half turns completed so far.
    int HalfTurnsDone() const;
    // The face toward the player is the player's own.
    bool IsPlayerFaceShown() const;
    // The rest position reached by the jump, in the parent's anchored space.
    engine::Vec2 RestPosition() const { return _coinStartAnchor; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Dress();
    void SetJumpProgress(float t);
    void ApplyAngle(float degrees);
    float VisibleWidth() const;

    engine::Handle<engine::ui::Image> _playerTokenSprite;
    engine::Handle<engine::ui::Image> _opponentTokenSprite;
    engine::Handle<engine::ui::Image> _playerTokenWall;
    engine::Handle<engine::ui::Image> _opponentTokenWall;
    engine::Color _playerColor = engine::Color::White();
    engine::Color _opponentColor = engine::Color::White();
    float _startRotation = 0;
    float _angle = 0;
    float _jumpProgress = 1;
    engine::Vec2 _coinStartAnchor{0, 0};
    engine::Vec2 _jumpStart{0, 0};
    engine::Vec2 _jumpControl{0, 0};
    engine::tween::SequencePtr _sequence;
};

} // namespace game
