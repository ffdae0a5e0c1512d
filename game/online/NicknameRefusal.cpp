#include "game/online/NicknameRefusal.h"

#include "engine/ui/RichText.h"
#include "game/core/GameTexts.h"

namespace game {

namespace {

int CountCharacters(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

NicknameRefusal::Reason NicknameRefusal::ReasonOf(const PlayFabError& error, std::string_view nickname) {
    // A service that failed, or an answer that cannot be read, says nothing about the name: the player
    // keeps what was typed and hears that the service could not be reached.
    if (error.HttpCode == 0 || error.HttpCode >= 500 || error.Error == "UnreadableAnswer")
        return Reason::NoAnswer;
    if (error.Error == "NameNotAvailable")
        return Reason::Taken;
    if (error.Error == "ProfaneDisplayName")
        return Reason::NotAllowed;
    if (error.Error != "InvalidParams")
        return Reason::Other;
    const int characters = CountCharacters(nickname);
    if (characters < MIN_LENGTH)
        return Reason::TooShort;
    if (characters > MAX_LENGTH)
        return Reason::TooLong;
    if (nickname.front() == ' ' || nickname.back() == ' ')
        return Reason::Spaces;
    // Within the length and trimmed: what is left to refuse are the characters themselves.
    return Reason::Characters;
}

std::string NicknameRefusal::Message(const PlayFabError& error, std::string_view nickname) {
    const Reason reason = ReasonOf(error, nickname);
    if (reason != Reason::Characters || error.Detail.empty())
        return std::string(Message(reason));
    std::string_view detail = error.Detail;
    if (detail.size() > MAX_DETAIL_BYTES) {
        std::size_t cut = MAX_DETAIL_BYTES;
        while (cut > 0 && (static_cast<unsigned char>(detail[cut]) & 0xC0) == 0x80)
            --cut; // never inside a character
        detail = detail.substr(0, cut);
    }
    return engine::ui::RichText::Escape(detail);
}

std::string_view NicknameRefusal::Message(Reason reason) {
    switch (reason) {
    case Reason::Taken:
        return GameTexts::NICKNAME_UNAVAILABLE_POPUP_BODY;
    case Reason::TooShort:
        return GameTexts::NICKNAME_TOO_SHORT_POPUP_BODY;
    case Reason::TooLong:
        return GameTexts::NICKNAME_TOO_LONG_POPUP_BODY;
    case Reason::Spaces:
        return GameTexts::NICKNAME_SPACES_POPUP_BODY;
    case Reason::Characters:
        return GameTexts::NICKNAME_CHARACTERS_POPUP_BODY;
    case Reason::NotAllowed:
        return GameTexts::NICKNAME_NOT_ALLOWED_POPUP_BODY;
    case Reason::NoAnswer:
        return GameTexts::NO_INTERNET_POPUP_BODY;
    case Reason::Other:
        break;
    }
    return GameTexts::NICKNAME_REFUSED_POPUP_BODY;
}

} // namespace game
