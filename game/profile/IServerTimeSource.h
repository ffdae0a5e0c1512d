#pragma once
// The online service as the profile's clock (TimeWatcher) sees it: the online client is a feature above
// the profile, so the clock asks it through this whether a player is signed in, hears of each login,
// and asks it for the service's time.
#include "engine/core/Event.h"
#include "game/core/DateTime.h"

#include <functional>

namespace game {

class IServerTimeSource {
public:
    virtual ~IServerTimeSource() = default;
    virtual bool IsSignedIn() const = 0;
    // `onSignedIn` runs after each login while the subscription lives.
    [[nodiscard]] virtual engine::Subscription SubscribeSignedIn(std::function<void()> onSignedIn) = 0;
    // `onAnswer` gets the service's time (UTC) when it answers; nothing on a failure.
    virtual void AskServerTime(std::function<void(DateTime)> onAnswer) = 0;
};

} // namespace game
