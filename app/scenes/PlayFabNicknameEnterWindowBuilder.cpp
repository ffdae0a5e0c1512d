#include "app/scenes/PlayFabNicknameEnterWindowBuilder.h"

#include "app/scenes/SceneColors.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/online/PlayFabNicknameEnterWindow.h"
#include "game/ui/PopupBuilders.h"
#include "game/ui/WidgetBuilders.h"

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
    auto& inputRect = wb::BuildRect(panel, "Input", {740, 120}, {0, 10});
    GameObject& inputObject = inputRect.GetGameObject();
    // A tan plate pressed into the panel, like the settings rows.
    auto& box = inputObject.AddComponent<Image>();
    box.SetSprite("SettingsRow");
    box.SetType(Image::Type::Sliced);
    auto& input = inputObject.AddComponent<InputField>();
    auto& typed = wb::BuildLabel(inputObject, "Text", "", 54, {680, 110});
    typed.SetColor(SceneColors::INK);
    RectTransform::Ensure(typed.GetGameObject()).Stretch(30, 5, 30, 5);
    typed.SetAlignment(TextAnchor::MiddleLeft);
    typed.SetWrap(false);
    auto& placeholder = wb::BuildLabel(inputObject, "Placeholder", "Nickname", 54, {680, 110});
    placeholder.SetColor(Color::FromRGBA8(150, 128, 90));
    RectTransform::Ensure(placeholder.GetGameObject()).Stretch(30, 5, 30, 5);
    placeholder.SetAlignment(TextAnchor::MiddleLeft);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&placeholder);
    input.SetCharacterLimit(CHARACTER_LIMIT);
    popup.SetInputField(&input);
    return popup;
}

} // namespace game
