#pragma once
// Builds the skins screen: a full-screen page with the back button, the title, the crystal balance and a
// grid of one tile per offered skin (its picture, a checkmark on the selected one, a buy button with the
// price or a select button). Call inside a World::CreationBatch; the screen starts hidden.
//
//   <canvas>/TokensSelectionScreen   BackButton, Title, CurrencyPanel/{Icon,Value},
//                                    Grid/<SkinId>/{Icon, Checkmark, Name, BuyButton/Label,
//                                    SelectButton/Label}
#include "engine/core/GameObject.h"
#include "game/menu/TokensSelectionScreen.h"
#include "game/profile/TokenPreset.h"

#include <string>
#include <vector>

namespace game::TokensSelectionScreenBuilder {

inline constexpr const char* NAME = "TokensSelectionScreen";

// One tile per preset, in order (the skins offered to the player).
TokensSelectionScreen& Build(engine::GameObject& canvas, std::vector<TokenPreset> offered);

} // namespace game::TokensSelectionScreenBuilder
