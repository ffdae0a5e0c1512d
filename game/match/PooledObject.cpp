/*
 * Sends an instance back to its pool on its own when a match starts or a scene is activated,
 * besides the calls its owner makes. Start subscribes to both events and OnDestroy drops the
 * subscriptions, whose callbacks hold a bare pointer to this object and must not outlive it.
 */
#include "game/match/PooledObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/match/GameManager.h"

namespace game {

void PooledObject::Start() {
    if (GameManager* gameManager = GameManager::Instance())
        _subscriptions += gameManager->OnGameStarted.Subscribe([this](const MatchData&) { ReturnToPool(); });
    _subscriptions += GetWorld().OnSceneActivated.Subscribe([this](int) { ReturnToPool(); });
}

void PooledObject::OnDestroy() {
    _subscriptions.Clear();
}

void PooledObject::ReturnToPool() {
    if (ObjectPool* pool = _pool.Get())
        pool->AddObject(*this);
    else
        GetWorld().Destroy(&GetGameObject());
}

void PooledObject::ResetObject() {
    GetGameObject().SetActive(true);
}

} // namespace game
