/*
 * Turns the general popup frame into a nickname prompt: it builds the popup, moves its body text
 * up, puts an input field on a sliced plate in the panel, and hands that field to the popup
 * component. The field is set up in full before the handover.
 */
#include "app/scenes/PlayFabNicknameEnterWindowBuilder.h"

#include "app/scenes/SceneColors.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace wb = WidgetBuilders;

PlayFabNicknameEnterWindow& PlayFabNicknameEnterWindowBuilder::Build(GameObject& popupsCanvas) {
    auto& popup =
        PopupBuilders::BuildPopup<PlayFabNicknameEnterWindow>(popupsCanvas, "PlayFabNicknameEnterWindow");
    // The question above, the field in the middle, the confirm button below.
    if (Label* body = popup.GetPopupBodyText()) {
        auto& rect = RectTransform::Ensure(body->GetGameObject());
        rect.SetAnchoredPosition({0, 170});
        rect.SetSizeDelta({PopupBuilders::POPUP_PANEL_SIZE.x - 80, 120});
    }
    GameObject& panel = *popup.GetPopupBodyText()->GetGameObject().Parent();
    auto& inputRect = wb::BuildRect(panel, "Input", {740, wb::MIN_TARGET_SIZE}, {0, 10});
    GameObject& inputObject = inputRect.GetGameObject();
    // A tan plate pressed into the panel, like the settings rows.
    auto& box = inputObject.AddComponent<Image>();
    box.SetSprite("SettingsRow");
    box.SetType(Image::Type::Sliced);
    // The field goes on the object that already carries the plate, so both share one rectangle.
    auto& input =
        wb::BuildInputField(inputObject, "Nickname", {.fontSize = 54, .margin = 30, .ink = SceneColors::INK});
    // Caps the nickname at 25 characters, the length the match-found screen's nickname lines are
    // laid out for.
    input.SetCharacterLimit(CHARACTER_LIMIT);
    popup.SetInputField(&input);
    return popup;
}

} // namespace game
