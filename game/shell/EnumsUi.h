#pragma once
// The button-binding operation of Enums. It lives here rather than in game/core/Enums.h because it
// needs the interface toolkit, and the rules core stays free of the platform layer; including this
// header makes it reachable as Enums::InitButtonsWithEnumType like the other Enums operations.
#include "engine/ui/Button.h"
#include "game/core/Enums.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace game::Enums {

// Binds buttons to the values of T in order: button i, when clicked, calls buttonAction with the
// value whose integer is i (the difficulty buttons stand in the order Easy, Medium, Hard). Each bound
// button loses its other click listeners; null slots are skipped. No list binds nothing. Fails with
// std::invalid_argument when T is not an enumeration, or when there are more buttons than values
// (the buttons bound before the failing one stay bound).
template <class T>
void InitButtonsWithEnumType(const std::vector<engine::ui::Button*>* buttons,
                             std::type_identity_t<std::function<void(T)>> buttonAction) {
    if (!buttons)
        return;
    if constexpr (!std::is_enum_v<T>) {
        throw std::invalid_argument("T must be an enumerated type");
    } else {
        static_assert(GameEnum<T>, "InitButtonsWithEnumType needs the enumeration's EnumInfo table");
        for (std::size_t i = 0; i < buttons->size(); ++i) {
            const std::optional<T> value = FromInt<T>(static_cast<std::int32_t>(i));
            if (!value)
                throw std::invalid_argument(
                    "InitButtonsWithEnumType -- There are more buttons to register than "
                    "types in " +
                    std::string(GetTypeName<T>()) + ".");
            engine::ui::Button* button = (*buttons)[i];
            if (!button)
                continue;
            button->RemoveAllListeners();
            button->AddListener([buttonAction, v = *value] {
                if (buttonAction)
                    buttonAction(v);
            });
        }
    }
}

template <class T>
void InitButtonsWithEnumType(const std::vector<engine::ui::Button*>& buttons,
                             std::type_identity_t<std::function<void(T)>> buttonAction) {
    InitButtonsWithEnumType<T>(&buttons, std::move(buttonAction));
}

} // namespace game::Enums
