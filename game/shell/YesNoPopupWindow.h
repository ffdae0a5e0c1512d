#pragma once
// The two-button popup (the rate-us question). Touching outside it runs neither action.
#include "game/shell/YesNoPopupWindowAbstract.h"

namespace game {

class YesNoPopupWindow : public YesNoPopupWindowAbstract<YesNoPopupWindow> {};

} // namespace game
