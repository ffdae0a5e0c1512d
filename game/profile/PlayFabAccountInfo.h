#pragma once
// The player's online account as the profile keeps it: the backend's account ID (made at the first
// login) and the display name. Either may be absent; an absent member is left out of the saved text.
#include <optional>
#include <string>

namespace game {

struct PlayFabAccountInfo {
    std::optional<std::string> id;
    std::optional<std::string> nickname;

    PlayFabAccountInfo() = default;
    PlayFabAccountInfo(std::optional<std::string> id, std::optional<std::string> nickname)
        : id(std::move(id)), nickname(std::move(nickname)) {}

    bool operator==(const PlayFabAccountInfo&) const = default;
};

} // namespace game
