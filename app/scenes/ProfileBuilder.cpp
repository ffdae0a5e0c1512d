#include "app/scenes/ProfileBuilder.h"

#include "engine/core/World.h"
#include "game/match/MatchServices.h"
#include "game/profile/PlayerManager.h"

namespace game {
namespace {

// Each slot asks the manager of the moment, so a slot called after shut-down does nothing.
void WireMatchServices() {
    MatchServices& services = MatchServices::Get();
    services.playFabNickname = []() -> std::string {
        PlayerManager* players = PlayerManager::Instance();
        if (!players || !players->HasPlayFabNickname())
            return {};
        return *players->GetPlayer().PlayerPlayFabAccountInfo().nickname;
    };
    services.saveWinAgainstBot = [](Enums::AIDifficulty difficulty) {
        if (PlayerManager* players = PlayerManager::Instance())
            players->SaveWinAgainstBot(difficulty);
    };
    services.onLevelCompleted = [](int levelID, int nextLevelID) {
        if (PlayerManager* players = PlayerManager::Instance())
            players->OnLevelCompleted(levelID, nextLevelID);
    };
    services.markLevelAsCompleted = [](int levelID) {
        if (PlayerManager* players = PlayerManager::Instance())
            players->MarkLevelAsCompleted(levelID);
    };
    services.batchProfileSaves = [] {
        PlayerManager* players = PlayerManager::Instance();
        return players ? players->BatchSaves() : SaveBatch();
    };
    services.hasCompletedLevelForFirstTime = [](int levelID) {
        PlayerManager* players = PlayerManager::Instance();
        return players && players->HasCompletedLevelForFirstTime(levelID);
    };
    services.shouldShowTutorial = [] {
        PlayerManager* players = PlayerManager::Instance();
        return players && players->GetPlayer().ShouldShowTutorial();
    };
    services.currentTokenID = []() -> std::string {
        PlayerManager* players = PlayerManager::Instance();
        return players ? players->GetPlayer().CurrentTokenID() : std::string();
    };
}

} // namespace

void ProfileBuilder::Build(engine::World& world) {
    engine::World::CreationBatch batch(world);
    world.CreateObject("PlayerManager").AddComponent<PlayerManager>();
    WireMatchServices();
}

} // namespace game
