#pragma once
// Builds the crystal widgets the way the screens use them, in the 1080 x 1920 reference space. Call
// inside a World::CreationBatch.
//
//   <name>                  CurrencyPanel: a dark pill, Icon (the currency's picture) and Value
//   <name>                  ButtonWithCurrencyCost: a button whose Label is the price with the inline icon
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/Enums.h"
#include "game/profile/ButtonWithCurrencyCost.h"
#include "game/profile/CurrencyPanel.h"

#include <string>

namespace game::CurrencyWidgetsBuilder {

inline constexpr engine::Vec2 PANEL_SIZE{380, 120};

CurrencyPanel& BuildCurrencyPanel(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                                  Enums::CurrencyType type = Enums::CurrencyType::Crystals,
                                  engine::Vec2 size = PANEL_SIZE);

// Greyed out by its control group's tint while the balance is short of the price.
ButtonWithCurrencyCost& BuildCurrencyCostButton(engine::GameObject& parent, const std::string& name, int cost,
                                                engine::Vec2 size, engine::Vec2 position = {},
                                                const std::string& sprite = "ButtonPrimary");

} // namespace game::CurrencyWidgetsBuilder
