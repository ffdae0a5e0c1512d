#pragma once
// Why the service refused a nickname, in the words the nickname popup shows. The service answers a
// taken name with NameNotAvailable, a rude one with ProfaneDisplayName and a badly formed one with
// InvalidParams; for the last, the name sent tells whether it broke a rule of length or of spaces at
// its ends (the service's display names are 3 to 25 characters, without a space at either end), and
// for any other rule (characters refused, nothing to see) the service says which.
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
    // For a name whose characters the service refused (only invisible ones, control characters...),
    // the service's own reason when it gave one, cut to MAX_DETAIL_BYTES and shown as plain text.
    static std::string Message(const PlayFabError& error, std::string_view nickname);

    static constexpr std::size_t MAX_DETAIL_BYTES = 200;
};

} // namespace game
