/*
 * Keeps a cell's token reference, its tap rules and its red flash. A tap that passes the checks in
 * OnObjectClicked raises OnMakeMove, which carries the cell to the handler given in SetupField.
 * The flash is a sequence kept in _glowSequence, so that a new flash or a reset can stop the one
 * running.
 */
#include "game/match/Field.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "game/core/Constants.h"
#include "game/match/GameManager.h"
#include "game/match/Token.h"

namespace game {

using engine::render::SpriteRenderer;
namespace tween = engine::tween;

namespace {
constexpr engine::Color TRANSPARENT = Constants::TRANSPARENT;

std::shared_ptr<tween::ValueTween<float>> FadeGlow(SpriteRenderer& glow, float alpha, float time) {
    // The accessors capture the renderer by reference, so it has to outlive the fade. It is also
    // the tween's target, by which HideGlow finds the fades.
    auto fade = tween::ToAlpha(
        &glow, [&glow] { return glow.GetColor(); }, [&glow](engine::Color c) { glow.SetColor(c); }, alpha,
        time);
    fade->SetEase(tween::Ease::InSine);
    return fade;
}
} // namespace

void Field::Awake() {
    _spriteRenderer = GetComponent<SpriteRenderer>();
    if (auto* glow = _fieldGlow.Get())
        glow->SetColor(TRANSPARENT);
}

void Field::OnDestroy() {
    OnMakeMove.Clear();
    OnFieldClicked.Clear();
}

engine::Subscription Field::SetupField(int x, int y, std::function<void(Field&)> onMakeMove) {
    _fieldCoords = Coords(x, y);
    return OnMakeMove.Subscribe(std::move(onMakeMove));
}

void Field::OnObjectClicked() {
    const GameManager* gameManager = GameManager::Instance();
    if (!gameManager || !gameManager->IsPlayerOrSecondPlayerTurn() || !IsFieldEmpty() || _isLocked)
        return;
    OnMakeMove(*this);
}

void Field::PlaceTokenInField(Token& token) {
    // Stores a reference only; a token held before is not sent back to its pool here.
    _currentToken = &token;
}

Enums::TokenOwner Field::GetCurrentTokenOwner() const {
    const Token* token = _currentToken.Get();
    return token ? token->TokenOwner() : Enums::TokenOwner::None;
}

void Field::ResetField() {
    if (Token* token = _currentToken.Get())
        token->ReturnToPool();
    HideGlow();
    _currentToken.Reset();
}

void Field::ShowRedGlow() {
    SpriteRenderer* glow = _fieldGlow.Get();
    if (!glow)
        return;
    // Stops a flash still running, so that two sequences do not set the same colour. A full flash
    // lasts 0.05 + 0.2 + 0.05 = 0.3 seconds.
    if (_glowSequence)
        _glowSequence->Kill();
    _glowSequence = tween::Sequence::Create();
    _glowSequence->Append(FadeGlow(*glow, MAX_ALPHA_VALUE, ANIM_TIME))
        .AppendInterval(GLOW_HOLD_TIME)
        .Append(FadeGlow(*glow, 0.0f, ANIM_TIME));
}

void Field::HideGlow() {
    if (_glowSequence) {
        _glowSequence->Kill();
        _glowSequence.reset();
    }
    if (SpriteRenderer* glow = _fieldGlow.Get()) {
        // The tweens go before the colour is set, since a live fade would overwrite it on its next
        // step.
        tween::KillTweensOf(glow);
        glow->SetColor(TRANSPARENT);
    }
}

void Field::HighlightOnTutorial(bool state) {
    TutorialLockableObject::HighlightOnTutorial(state);
    if (SpriteRenderer* sprite = _spriteRenderer.Get())
        sprite->SetSortingLayer(state ? "Tutorial" : "Field");
    // The resting token is raised along with the cell, so it stays visible above it.
    if (Token* token = _currentToken.Get())
        token->HighlightOnTutorial(state);
}

} // namespace game
