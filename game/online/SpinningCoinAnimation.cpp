/*
 * Plays a coin toss with four flat images, two faces and two halves of the rim, posed to look like
 * a solid turning coin. SpinAnimation dresses the coin, then runs one sequence: a curved jump to
 * the resting place, half turns that slow down, and the caller's callback. The tweens only feed
 * numbers into SetJumpProgress and ApplyAngle, which do the placing. Awake has to run first, as it
 * records the resting place where each jump ends.
 */
#include "game/online/SpinningCoinAnimation.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/tween/ValueTween.h"
#include "game/core/Randomizer.h"
#include "game/match/GameManager.h"
#include "game/shell/CurvedPathAnimation.h"

#include <cmath>
#include <numbers>

namespace game {

using namespace engine;

namespace {
// A hidden face seen past the rim is in shadow.
constexpr Color SHADE{0.55f, 0.55f, 0.55f, 1.0f};

Vec2 Bezier(Vec2 a, Vec2 control, Vec2 b, float t) {
    const float u = 1.0f - t;
    return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
}
} // namespace

void SpinningCoinAnimation::SetParts(const Parts& parts) {
    _playerTokenSprite = parts.playerTokenSprite;
    _opponentTokenSprite = parts.opponentTokenSprite;
    _playerTokenWall = parts.playerTokenWall;
    _opponentTokenWall = parts.opponentTokenWall;
}

void SpinningCoinAnimation::Awake() {
    _startRotation = 0;
    _coinStartAnchor = ui::RectTransform::Ensure(GetGameObject()).AnchoredPosition();
    ApplyAngle(_startRotation);
    GetGameObject().SetActive(false);
}

void SpinningCoinAnimation::OnDestroy() {
    Stop();
}

// Sums the same per-turn times that SpinAnimation gives its tweens, so the two formulas must
// change together. Three half turns take INITIAL_ANIM_TIME * (1 + m + m * m), m being
// TIME_MULTIPLIER; the jump is not included.
float SpinningCoinAnimation::HalfTurnsDuration(int halfTurns) {
    float total = 0;
    for (int k = 0; k < halfTurns; ++k)
        total += INITIAL_ANIM_TIME * std::pow(TIME_MULTIPLIER, static_cast<float>(k));
    return total;
}

// The 0.001 degree allowance counts a turn as done when rounding leaves the angle just short, for
// example by 0.0005.
int SpinningCoinAnimation::HalfTurnsDone() const {
    return static_cast<int>(std::floor((_angle + 0.001f) / ANIM_ANGLE_INCREMENTATION));
}

// True while the cosine is negative, so at 180 degrees but not at 0 or 360; ApplyAngle picks the
// front face by the same sign.
bool SpinningCoinAnimation::IsPlayerFaceShown() const {
    return std::cos(_angle * std::numbers::pi_v<float> / 180.0f) < 0;
}

void SpinningCoinAnimation::Dress() {
    const GameManager* game = GameManager::Instance();
    if (!game)
        return;
    const auto [playerSkin, playerColor] = game->GetPlayerTokenData();
    const auto [opponentSkin, opponentColor] = game->GetOpponentTokenData();
    // Kept for ApplyAngle, which tints the hidden face with them; that is why SpinAnimation
    // dresses the coin before posing it.
    _playerColor = playerColor;
    _opponentColor = opponentColor;
    if (auto* face = _playerTokenSprite.Get(); face && playerSkin)
        face->SetSprite(render::SpriteLibrary::ReferenceOf(*playerSkin));
    if (auto* face = _opponentTokenSprite.Get(); face && opponentSkin)
        face->SetSprite(render::SpriteLibrary::ReferenceOf(*opponentSkin));
    if (auto* wall = _playerTokenWall.Get())
        wall->SetColor(playerColor.WithAlpha(1));
    if (auto* wall = _opponentTokenWall.Get())
        wall->SetColor(opponentColor.WithAlpha(1));
}

void SpinningCoinAnimation::SpinAnimation(bool playerStarts, Action onAnimationFinish) {
    Stop();
    _angle = _startRotation;
    Dress();
    ApplyAngle(_angle);
    GetGameObject().SetActive(true);
    // The coin rests on the opponent's face, so an odd number of half turns ends on the player's
    // and an even number on the opponent's.
    const int halfTurns = HalfTurnsFor(playerStarts);

    // The jump: from just outside the screen, on a side drawn at random, back to the resting place along
    // a bent path, without turning.
    const float side = Randomizer::GetRandomDecision() ? 1.0f : -1.0f;
    _jumpStart = _coinStartAnchor + Vec2{side * JUMP_START_FACTOR * VisibleWidth(), 0};
    const float bend = Randomizer::GetRandomNumber(-1.0f, 1.0f);
    const Vec3 control = CurvedPathAnimation::ControlPoint({_jumpStart.x, _jumpStart.y, 0},
                                                           {_coinStartAnchor.x, _coinStartAnchor.y, 0}, bend,
                                                           CURVE_WIDTH_FACTOR);
    _jumpControl = {control.x, control.y};
    // Puts the coin at the start of the path at once, and resets the progress that a finished jump
    // left at 1. It needs _jumpStart and _jumpControl to be set already.
    SetJumpProgress(0);

    Handle<SpinningCoinAnimation> self(this);
    _sequence = tween::Sequence::Create();
    _sequence->SetTarget(this);
    auto jump = tween::To<float>(
        this, [this] { return _jumpProgress; }, [this](float t) { SetJumpProgress(t); }, 1.0f,
        JUMP_ANIM_TIME);
    jump->SetEase(tween::Ease::OutCubic);
    _sequence->Append(jump);
    // Each half turn at an even pace, each slower than the last.
    for (int k = 0; k < halfTurns; ++k) {
        const float end = _startRotation + ANIM_ANGLE_INCREMENTATION * static_cast<float>(k + 1);
        auto turn = tween::To<float>(
            this, [this] { return _angle; }, [this](float degrees) { ApplyAngle(degrees); }, end,
            INITIAL_ANIM_TIME * std::pow(TIME_MULTIPLIER, static_cast<float>(k)));
        turn->SetEase(tween::Ease::Linear);
        _sequence->Append(turn);
    }
    _sequence->AppendCallback([self, onAnimationFinish = std::move(onAnimationFinish)] {
        // Released before the callback, so a new spin started from there is not lost by a later
        // reset.
        if (self)
            self->_sequence.reset();
        if (onAnimationFinish)
            onAnimationFinish();
    });
}

void SpinningCoinAnimation::Stop() {
    if (auto sequence = std::move(_sequence))
        sequence->Kill();
}

void SpinningCoinAnimation::SetJumpProgress(float t) {
    _jumpProgress = t;
    ui::RectTransform::Ensure(GetGameObject())
        .SetAnchoredPosition(Bezier(_jumpStart, _jumpControl, _coinStartAnchor, t));
}

float SpinningCoinAnimation::VisibleWidth() const {
    // The whole visible screen: the outermost rectangle above the coin (its canvas).
    const GameObject* top = &GetGameObject();
    while (top->Parent() && top->Parent()->GetComponent<ui::RectTransform>())
        top = top->Parent();
    const auto* rect = top->GetComponent<ui::RectTransform>();
    return rect ? rect->Size().x : 1080.0f;
}

// Projects the turned coin onto the screen: the faces narrow with the cosine while the rim widens
// with the sine. At 60 degrees both faces are half as wide and sit 0.433 * THICKNESS * size.x to
// either side of the middle, since 0.5 * 0.866 = 0.433.
void SpinningCoinAnimation::ApplyAngle(float degrees) {
    _angle = degrees;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 size = ui::RectTransform::Ensure(GetGameObject()).SizeDelta();
    const float halfThickness = 0.5f * THICKNESS * size.x;
    // Seen from the front, the resting (opponent's) face sits half a thickness towards the player and the
    // player's face half a thickness away; turning moves them sideways by sin(angle).
    const float opponentX = halfThickness * s;
    const float playerX = -opponentX;
    const bool opponentInFront = c >= 0;

    auto placeFace = [&](ui::Image* face, float x, bool inFront, Color wallColor) {
        if (!face)
            return;
        auto& rect = ui::RectTransform::Ensure(face->GetGameObject());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition({x, 0});
        // The absolute value keeps the width positive, so a face turned past 90 degrees is not
        // drawn mirrored.
        face->GetGameObject().SetLocalScale({std::abs(c), 1, 1});
        face->SetColor(inFront ? Color::White() : wallColor * SHADE);
    };
    // A half of the rim runs from the coin's middle to its own side's face, the whole coin high.
    auto placeWall = [&](ui::Image* wall, float faceX) {
        if (!wall)
            return;
        auto& rect = ui::RectTransform::Ensure(wall->GetGameObject());
        // The image is turned by 90 degrees below, so its width here becomes the height on screen
        // and its height the visible rim.
        rect.SetSizeDelta({size.y, std::abs(faceX)});
        rect.SetAnchoredPosition({0.5f * faceX, 0});
        wall->GetGameObject().SetLocalRotation(90.0f);
        // A strip of half a unit or less is hidden, as at 0 and 180 degrees, where the faces cover
        // the rim.
        wall->GetGameObject().SetActive(std::abs(faceX) > 0.5f);
    };
    placeFace(_opponentTokenSprite.Get(), opponentX, opponentInFront, _opponentColor);
    placeFace(_playerTokenSprite.Get(), playerX, !opponentInFront, _playerColor);
    placeWall(_opponentTokenWall.Get(), opponentX);
    placeWall(_playerTokenWall.Get(), playerX);

    // Back to front: the hidden face, its half of the rim, the other half, the face shown.
    ui::Image* order[4] = {_playerTokenSprite.Get(), _playerTokenWall.Get(), _opponentTokenWall.Get(),
                           _opponentTokenSprite.Get()};
    if (!opponentInFront)
        std::swap(order[0], order[3]), std::swap(order[1], order[2]);
    // Each call puts its image above those before it, so the last in the array ends on top.
    for (ui::Image* image : order)
        if (image)
            image->GetGameObject().SetAsLastSibling();
}

} // namespace game
