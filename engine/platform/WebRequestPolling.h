#pragma once
// The frame hook of the web request queue (a World system): at World::OnPoll, before the frame's input
// and behaviours, it advances every transfer and completes the finished ones, so results arrive on
// the main thread at a fixed point of the frame. A request started while a world exists adds this
// system to that world; one started with no world is completed by polling by hand
// (WebRequest::PollAll) or by the next world that polls.
#include "engine/core/Event.h"

namespace engine {
class World;
}

namespace engine::platform {

class WebRequestPolling {
public:
    explicit WebRequestPolling(World& world);

private:
    Subscription _poll;
};

} // namespace engine::platform
