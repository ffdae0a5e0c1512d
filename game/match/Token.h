#pragma once
// One game piece: its side (and with it its physics layer and skin), its flight from an arrow into its
// landing cell, its landing sound and the glow of a winning token.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/platform/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/Enums.h"
#include "game/match/PooledObject.h"

#include <functional>
#include <memory>

namespace game {

class Field;

class Token : public PooledObject {
public:
    static constexpr float ANIM_TIME = 0.7f;

    // Set by the token template.
    void SetRenderers(engine::render::SpriteRenderer* skin, engine::render::SpriteRenderer* glow) {
        _tokenSkin = skin;
        _tokenGlow = glow;
    }
    void SetSoundSource(engine::platform::AudioSource* source) { _tokenSoundSource = source; }
    engine::render::SpriteRenderer* GetSkinRenderer() const { return _tokenSkin.Get(); }
    engine::render::SpriteRenderer* GetGlowRenderer() const { return _tokenGlow.Get(); }

    Enums::TokenOwner TokenOwner() const { return _tokenOwner; }

    void Init(Enums::TurnType currentTurnType);
    void InitForCampaign(Enums::TokenOwner tokenOwner, Field& field);
    // Placed in the cell at once: no flight, no sound.
    void SpawnInField(Field& field);
    // Flies in a straight line from `position` to the cell at TOKEN_SPEED_MOVEMENT_FACTOR seconds per
    // world unit; on landing it records itself in the cell, calls `callback`, then plays its sound.
    void Drop(engine::Vec3 position, Field& targetField, std::function<void()> callback);
    void ShowGlowAnimation();
    void HighlightOnTutorial(bool state);
    // Seconds of the flight from where the token stands to the cell.
    float GetMoveTime(const Field& field) const;
    bool IsFlying() const;

    void ResetObject() override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void InitToken(Enums::TokenOwner tokenOwner);
    std::shared_ptr<const engine::render::Sprite> GetTokenSkin(bool isPlayerToken) const;
    void StopGlowAnimation();
    void PlayDropSound();
    void StopFlight();

    engine::Handle<engine::render::SpriteRenderer> _tokenSkin;
    engine::Handle<engine::render::SpriteRenderer> _tokenGlow;
    engine::Handle<engine::platform::AudioSource> _tokenSoundSource;
    Enums::TokenOwner _tokenOwner = Enums::TokenOwner::None;
    std::shared_ptr<engine::tween::Tween> _flight;
};

} // namespace game
