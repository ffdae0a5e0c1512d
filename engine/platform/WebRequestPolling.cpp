/*
 * Ties the request queue to a world: its OnPoll event runs WebRequest::PollAll.
 */
#include "engine/platform/WebRequestPolling.h"

#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"

namespace engine::platform {

WebRequestPolling::WebRequestPolling(World& world)
    : _poll(world.OnPoll.Subscribe([] { WebRequest::PollAll(); })) {}

} // namespace engine::platform
