/*
 * Fills a currency widget's label and icon, skipping whichever of the two is not there. The
 * overload called decides the format: a bare number is grouped like a price, while a Currency is
 * written as a balance in plain digits.
 */
#include "game/profile/CurrencyViewData.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/NumericExtensions.h"
#include "game/core/Sprites.h"
#include "game/profile/Currency.h"
#include "game/profile/SpritesLoaderManager.h"

#include <stdexcept>

namespace game {

void CurrencyViewData::SetCurrencyIcon() {
    engine::ui::Image* icon = CurrencyIcon.Get();
    if (!icon)
        return;
    auto* loader = SpritesLoaderManager::Instance();
    if (!loader)
        return;
    // An exception from the load ends here, so a widget that sets its icon first still goes on to
    // subscribe and write its amount.
    try {
        const auto sprite = loader->LoadIcon(std::string(Enums::GetEnumName(CurrencyType)));
        icon->SetSprite(engine::render::SpriteLibrary::ReferenceOf(*sprite));
    } catch (const std::exception& e) {
        engine::Log::Error("[CurrencyViewData] {}", e.what());
    }
}

std::string CurrencyViewData::FormatAmount(Enums::CurrencyType type, int currencyAmount,
                                           bool withInlineIcon) {
    std::string text = NumericExtensions::ConvertToThousandsFormat(currencyAmount);
    if (withInlineIcon) {
        text += ' ';
        text += Sprites::GetCurrencySprite(type);
    }
    return text;
}

void CurrencyViewData::RefreshCurrencyValueText(int currencyAmount) {
    // The inline picture is asked for just when the icon handle is empty, so the currency is not
    // pictured twice.
    if (auto* label = CurrencyValueText.Get())
        label->SetText(FormatAmount(CurrencyType, currencyAmount, !CurrencyIcon));
}

void CurrencyViewData::RefreshCurrencyValueText(const Currency& currency) {
    if (auto* label = CurrencyValueText.Get())
        label->SetText(std::to_string(currency.GetCurrencyAmount()));
}

} // namespace game
