#pragma once
// The nickname popup, among the popups (under the OK popup that carries its messages):
//
//   PopupsCanvas/PlayFabNicknameEnterWindow/Backdrop
//                                          /Panel/Title, Panel/Body ("Enter nickname")
//                                          /Panel/Input/{Text,Placeholder}, Panel/ConfirmButton
namespace engine {
class GameObject;
}

namespace game {

class PlayFabNicknameEnterWindow;

class PlayFabNicknameEnterWindowBuilder {
public:
    static constexpr int CHARACTER_LIMIT = 25;

    PlayFabNicknameEnterWindowBuilder() = delete;
    // Call inside the scene's creation batch, with the popups' canvas.
    static PlayFabNicknameEnterWindow& Build(engine::GameObject& popupsCanvas);
};

} // namespace game
