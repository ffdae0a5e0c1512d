#pragma once
// What a popup shows: a title, a body, and one or two buttons with their labels and optional actions.
#include <functional>
#include <string>
#include <utility>

namespace game {

class Message {
public:
    using Action = std::function<void()>;

    Message(std::string messageTitle, std::string messageBody, std::string confirmButtonText = "OK",
            Action onPopupConfirmAction = nullptr, std::string declineButtonText = "Cancel",
            Action onPopupDeclineAction = nullptr, std::string messageID = "")
        : _messageID(std::move(messageID)), _messageTitle(std::move(messageTitle)),
          _messageBody(std::move(messageBody)), _confirmButtonText(std::move(confirmButtonText)),
          _declineButtonText(std::move(declineButtonText)),
          _onPopupConfirmAction(std::move(onPopupConfirmAction)),
          _onPopupDeclineAction(std::move(onPopupDeclineAction)) {}

    // Not read by the popups; lets a sender recognise its own message.
    const std::string& MessageID() const { return _messageID; }
    const std::string& MessageTitle() const { return _messageTitle; }
    const std::string& MessageBody() const { return _messageBody; }
    const std::string& ConfirmButtonText() const { return _confirmButtonText; }
    const std::string& DeclineButtonText() const { return _declineButtonText; }
    const Action& OnPopupConfirmAction() const { return _onPopupConfirmAction; }
    const Action& OnPopupDeclineAction() const { return _onPopupDeclineAction; }

    // The confirm action becomes the current one followed by `action`; either may be empty.
    void AddConfirmationAction(Action action) {
        if (!action)
            return;
        if (!_onPopupConfirmAction) {
            _onPopupConfirmAction = std::move(action);
            return;
        }
        _onPopupConfirmAction = [first = std::move(_onPopupConfirmAction), second = std::move(action)] {
            first();
            second();
        };
    }

private:
    std::string _messageID;
    std::string _messageTitle;
    std::string _messageBody;
    std::string _confirmButtonText;
    std::string _declineButtonText;
    Action _onPopupConfirmAction;
    Action _onPopupDeclineAction;
};

} // namespace game
