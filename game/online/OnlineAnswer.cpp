/*
 * Joins the state of the connection monitor and that of the sign-in into one yes or no, and hands
 * callers that must wait to the loading spinner.
 */
#include "game/online/OnlineAnswer.h"

#include "game/online/PlayFabManager.h"
#include "game/shell/LoadingSpinner.h"

namespace game {

bool OnlineAnswer::IsKnown() {
    if (!InternetConnectionManager::IsStatusKnown())
        return false;
    if (PlayFabManager::ApplicationIsQuitting())
        return true;
    PlayFabManager* playFab = PlayFabManager::Instance();
    return !playFab || !playFab->IsSigningIn();
}

bool OnlineAnswer::WhenKnown(std::function<void()> then) {
    LoadingSpinner* spinner = LoadingSpinner::Instance();
    // With no spinner to wait behind, `then` runs at once, even if the answer is still unknown.
    if (!spinner) {
        if (then)
            then();
        return true;
    }
    return spinner->WaitBehindSpinner(&OnlineAnswer::IsKnown, MAX_WAIT_SECONDS, std::move(then));
}

} // namespace game
