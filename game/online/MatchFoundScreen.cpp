/*
 * Runs the screen between finding an opponent and starting the match as a chain of timed steps.
 * TurnOnScreen draws the match data and starts the entrance, whose end calls ShowCoinAnimation;
 * the coin's end calls ShowPlayerStartText, and the end of that sequence calls StartMatch. The
 * steps share _currentMatchData, so the coin, the announcement and the game agree on who starts.
 * StopSequences cuts the chain at whichever step it has reached.
 */
#include "game/online/MatchFoundScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/core/Randomizer.h"
#include "game/match/EnemyManager.h"
#include "game/match/GameManager.h"
#include "game/shell/IMainMenu.h"

namespace game {

using namespace engine;
using Enums::AIDifficulty;

void MatchFoundScreen::SetParts(const Parts& parts) {
    _playerNicknameText = parts.playerNicknameText;
    _opponentNicknameText = parts.opponentNicknameText;
    _playerXStartsText = parts.playerXStartsText;
    _nicknamesGroup = parts.nicknamesGroup;
    _coinAnimation = parts.coinAnimation;
}

// The sequences' callbacks hold a bare `this`, so they must be stopped before the screen is gone.
void MatchFoundScreen::OnDestroy() {
    StopSequences();
    DisconnectFromServerScreen<MatchFoundScreen>::OnDestroy();
}

// The two constants are upper limits on one scale, not separate shares. For 85 % Easy and 10 %
// Medium they have to be 0.85 and 0.95: a draw of 0.9 then gives Medium, and one of 0.95 or more
// gives Hard.
AIDifficulty MatchFoundScreen::DifficultyFor(float r) {
    if (r < Constants::EASY_BOT_CHANCE)
        return AIDifficulty::Easy;
    if (r < Constants::MEDIUM_BOT_CHANCE)
        return AIDifficulty::Medium;
    return AIDifficulty::Hard;
}

void MatchFoundScreen::TurnOnScreen() {
    DisconnectFromServerScreen<MatchFoundScreen>::TurnOnScreen();
    // A chain left from an earlier showing would otherwise go on beside the new one and start a
    // match of its own.
    StopSequences();
    _currentMatchData =
        MatchData(Enums::GameMode::RankingMatch, DifficultyFor(Randomizer::GetRandomNumber(0.0f, 1.0f)));
    engine::Log::Info("[Ranked] match found: " + _currentMatchData->opponentNickname + ", " +
                      std::string(Enums::GetEnumName(_currentMatchData->currentAIDifficulty)) + ", " +
                      (_currentMatchData->playerStarts ? "the player starts" : "the opponent starts"));
    // Names are a player's text: drawn as typed, never as markup.
    if (auto* label = _playerNicknameText.Get()) {
        label->SetRichTextEnabled(false);
        label->SetText(_currentMatchData->playerNickname);
    }
    if (auto* label = _opponentNicknameText.Get()) {
        label->SetRichTextEnabled(false);
        label->SetText(_currentMatchData->opponentNickname);
    }
    if (auto* label = _playerXStartsText.Get()) {
        // Made transparent and emptied, so that the last match's announcement does not show during
        // the entrance and the toss.
        label->SetColor(label->GetColor().WithAlpha(0));
        label->SetText("");
    }

    // The entrance: the nicknames fade in, then the coin is tossed.
    _introSequence = tween::Sequence::Create();
    _introSequence->SetTarget(this);
    if (auto* group = _nicknamesGroup.Get()) {
        group->SetAlpha(0);
        _introSequence->Append(ui::Fade(*group, 1.0f, INTRO_TIME));
    } else {
        // Without the group the same time passes, so the toss comes no earlier.
        _introSequence->AppendInterval(INTRO_TIME);
    }
    _introSequence->AppendCallback([this] { ShowCoinAnimation(); });
}

void MatchFoundScreen::ShowCoinAnimation() {
    // This method is public and can be called before a match was drawn. ShowPlayerStartText relies
    // on this test when it reads the match data.
    if (!_currentMatchData)
        return;
    if (auto* coin = _coinAnimation.Get())
        coin->SpinAnimation(_currentMatchData->playerStarts, [this] { ShowPlayerStartText(); });
    else
        ShowPlayerStartText();
}

// With t = 1 s the label fades in and grows to 1.2 over 1 s, settles to 1.0 in 0.2 s and stays for
// 1 s, so the match starts after 2.2 s. Without a label the interval of 1.2 t keeps the same
// length.
void MatchFoundScreen::ShowPlayerStartText() {
    const float t = SHOW_PLAYER_STARTS_TEXT_ANIM_TIME;
    _startTextSequence = tween::Sequence::Create();
    _startTextSequence->SetTarget(this);
    if (auto* label = _playerXStartsText.Get()) {
        auto& rect = ui::RectTransform::Ensure(label->GetGameObject());
        label->GetGameObject().SetLocalScale({0, 0, 1});
        label->SetText(GameTexts::GetPlayerStartsText(_currentMatchData->GetNickOfStartingPlayer()));
        _startTextSequence->Append(ui::Fade(*label, 1.0f, t));
        _startTextSequence->Join(ui::Scale(rect, 1.2f, t));
        _startTextSequence->Append(ui::Scale(rect, 1.0f, 0.2f * t));
    } else {
        _startTextSequence->AppendInterval(1.2f * t);
    }
    _startTextSequence->AppendInterval(t);
    _startTextSequence->AppendCallback([this] { StartMatch(); });
}

void MatchFoundScreen::StartMatch() {
    // This runs inside that sequence's own callback. Letting go of it first keeps TurnOffScreen,
    // through StopSequences, from killing the sequence that is still running.
    _startTextSequence.reset();
    TurnOffScreen();
    if (!_currentMatchData)
        return;
    // The bot gets its strength before the game starts, so it is set up by the first move.
    if (EnemyManager* enemies = EnemyManager::Instance())
        enemies->InitBot(_currentMatchData->currentAIDifficulty);
    if (GameManager* game = GameManager::Instance())
        game->StartGame(*_currentMatchData);
}

void MatchFoundScreen::StopSequences() {
    // The member gives up its sequence before Kill runs, so a nested call finds nothing left to
    // kill.
    if (auto sequence = std::move(_introSequence))
        sequence->Kill();
    if (auto sequence = std::move(_startTextSequence))
        sequence->Kill();
    if (auto* coin = _coinAnimation.Get())
        coin->Stop();
}

void MatchFoundScreen::TurnOffScreen() {
    DisconnectFromServerScreen<MatchFoundScreen>::TurnOffScreen();
    StopSequences();
    if (auto* coin = _coinAnimation.Get())
        coin->GetGameObject().SetActive(false);
}

void MatchFoundScreen::BackToMainMenu() {
    TurnOffScreen();
    if (IMainMenu* menu = IMainMenu::Of(GetWorld()))
        menu->TurnOnScreen();
}

} // namespace game
