/*
 * Gives a pooled piece its side and brings it to a cell, either at once (SpawnInField) or by a
 * tween (Drop); both ways end in the field's PlaceTokenInField. The running tween is kept in
 * _flight, which is empty whenever the token is at rest. Disabling or resetting the token kills
 * that tween, and each new placement first puts out the glow left from earlier use.
 */
#include "game/match/Token.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "game/core/Constants.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"

namespace game {

using engine::physics::Layers;
using engine::render::SpriteRenderer;
namespace tween = engine::tween;

namespace {
constexpr engine::Color TRANSPARENT = Constants::TRANSPARENT;
}

void Token::Awake() {
    // The landing sound is the sound table's, whatever clip the template carried.
    if (auto* source = _tokenSoundSource.Get()) {
        // With no GameManager the clip becomes null, and PlayDropSound then stays silent.
        const GameManager* game = GameManager::Instance();
        source->clip = game ? game->Services().GetSound(Enums::SoundType::DropPiece) : nullptr;
    }
    StopGlowAnimation();
}

void Token::OnDisable() {
    // A token taken off the board in flight never lands in the next match.
    StopFlight();
}

void Token::ResetObject() {
    StopFlight();
    PooledObject::ResetObject();
}

void Token::Init(Enums::TurnType currentTurnType) {
    InitToken(currentTurnType == Enums::TurnType::OpponentTurn ? Enums::TokenOwner::Opponent
                                                               : Enums::TokenOwner::Player);
}

void Token::InitToken(Enums::TokenOwner tokenOwner) {
    _tokenOwner = tokenOwner;
    const bool isPlayer = tokenOwner == Enums::TokenOwner::Player;
    GetGameObject().SetLayer(isPlayer ? Layers::PLAYER_TOKEN : Layers::OPPONENT_TOKEN);
    if (SpriteRenderer* skin = _tokenSkin.Get())
        skin->SetSprite(GetTokenSkin(isPlayer));
}

std::shared_ptr<const engine::render::Sprite> Token::GetTokenSkin(bool isPlayerToken) const {
    // The match's chosen skins come first; with no GameManager the basic ones stand in, red for
    // the opponent and yellow for the player.
    if (const GameManager* gameManager = GameManager::Instance())
        return isPlayerToken ? gameManager->PlayerTokenSkin() : gameManager->OpponentTokenSkin();
    if (!isPlayerToken)
        return GameManager::LoadRedBasicTokenSkin();
    return engine::render::SpriteLibrary::LoadOrPlaceholder(Constants::RESOURCES_TOKENS_FOLDER_NAME,
                                                            Constants::YELLOW_BASIC_TOKEN_ID, "Tokens");
}

void Token::InitForCampaign(Enums::TokenOwner tokenOwner, Field& field) {
    InitToken(tokenOwner);
    SpawnInField(field);
}

void Token::SpawnInField(Field& field) {
    StopGlowAnimation();
    GetGameObject().SetPosition(field.GetGameObject().Position());
    field.PlaceTokenInField(*this);
}

float Token::GetMoveTime(const Field& field) const {
    return engine::Vec3::Distance(GetGameObject().Position(), field.GetGameObject().Position()) *
           Constants::TOKEN_SPEED_MOVEMENT_FACTOR;
}

bool Token::IsFlying() const {
    return _flight && _flight->IsActive();
}

void Token::Drop(engine::Vec3 position, Field& targetField, std::function<void()> callback) {
    StopGlowAnimation();
    StopFlight();
    // Must come before GetMoveTime, which measures the distance from where the token stands now.
    GetGameObject().SetPosition(position);
    // The landing may come after the field is gone, so the lambda holds a handle; in that case the
    // cell, the callback and the sound are all skipped.
    const engine::Handle<Field> target(&targetField);
    auto flight =
        tween::Move(GetGameObject(), targetField.GetGameObject().Position(), GetMoveTime(targetField));
    flight->SetEase(tween::Ease::Linear);
    flight->OnComplete([this, target, callback = std::move(callback)] {
        // Cleared first, so IsFlying is already false for the code that runs on landing, and a new
        // Drop from the callback finds no old flight to kill.
        _flight.reset();
        Field* field = target.Get();
        if (!field)
            return;
        field->PlaceTokenInField(*this);
        if (callback)
            callback();
        PlayDropSound();
    });
    _flight = flight;
}

void Token::StopFlight() {
    if (_flight) {
        // Moved out before the kill, so _flight is already empty if killing the tween leads back
        // into this token.
        auto flight = std::move(_flight);
        flight->Kill();
    }
}

void Token::ShowGlowAnimation() {
    SpriteRenderer* glow = _tokenGlow.Get();
    if (!glow)
        return;
    tween::KillTweensOf(glow);
    tween::ToAlpha(
        glow, [glow] { return glow->GetColor(); }, [glow](engine::Color c) { glow->SetColor(c); }, 1.0f,
        ANIM_TIME)
        ->SetEase(tween::Ease::InSine);
}

void Token::StopGlowAnimation() {
    if (SpriteRenderer* glow = _tokenGlow.Get()) {
        // The fade goes first, or its next step would write its own alpha over the transparent
        // colour.
        tween::KillTweensOf(glow);
        glow->SetColor(TRANSPARENT);
    }
}

void Token::HighlightOnTutorial(bool state) {
    if (SpriteRenderer* skin = _tokenSkin.Get()) {
        skin->SetSortingLayer(state ? "Tutorial" : "Piece");
        // Order -1 keeps the skin beneath whatever the Tutorial layer draws at order 0 or above.
        skin->SetSortingOrder(state ? -1 : 0);
    }
    if (SpriteRenderer* glow = _tokenGlow.Get())
        glow->SetSortingLayer(state ? "Tutorial" : "Field");
}

void Token::PlayDropSound() {
    auto* source = _tokenSoundSource.Get();
    if (source && source->clip)
        source->PlayOneShot(source->clip);
}

} // namespace game
