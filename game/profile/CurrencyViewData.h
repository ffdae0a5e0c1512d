#pragma once
// The view references a currency widget writes to: which currency it shows, the label for the amount
// and the currency's icon, both optional.
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"

#include <string>

namespace game {

class Currency;

struct CurrencyViewData {
    Enums::CurrencyType CurrencyType = Enums::CurrencyType::Crystals;
    engine::Handle<engine::ui::Label> CurrencyValueText;
    engine::Handle<engine::ui::Image> CurrencyIcon;

    // The icon named after the currency ("Crystals", "RankingPoints") from the currency atlas; a missing
    // picture is logged and leaves the icon as it was.
    void SetCurrencyIcon();
    // A price or an amount: digits in groups of three, followed by the currency's inline picture when the
    // widget has no icon of its own.
    void RefreshCurrencyValueText(int currencyAmount);
    // A balance: plain digits.
    void RefreshCurrencyValueText(const Currency& currency);

    // What RefreshCurrencyValueText(int) writes.
    static std::string FormatAmount(Enums::CurrencyType type, int currencyAmount, bool withInlineIcon);
};

} // namespace game
