#pragma once
// Why the service refused a nickname, in the words the nickname popup shows. The service answers a
// taken name with NameNotAvailable, a rude one with ProfaneDisplayName and a badly formed one with
// InvalidParams; for the last, the name sent tells which rule it broke (the service's display names
// are 3 to 25 characters, without control characters and without a space at either end).
#include "game/online/PlayFabClientAPI.h"

#include <string>
#include <string_view>

namespace game {

class NicknameRefusal {
public:
    enum class Reason { Taken, TooShort, TooLong, Spaces, Characters, NotAllowed, NoAnswer, Other };

    static constexpr int MIN_LENGTH = 3;
    static constexpr int MAX_LENGTH = 25;

    NicknameRefusal() = delete;

    static Reason ReasonOf(const PlayFabError& error, std::string_view nickname);
    // The popup's text for `reason`; "Nickname is taken." for a taken name.
    static std::string_view Message(Reason reason);
    static std::string_view Message(const PlayFabError& error, std::string_view nickname) {
        return Message(ReasonOf(error, nickname));
    }
};

} // namespace game
