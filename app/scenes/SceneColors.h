#pragma once
// The colours the program's scenes share, picked to sit with the art (deep blue board, warm yellow and
// red tokens, cream panels).
#include "engine/core/Math.h"

namespace game::SceneColors {

inline constexpr engine::Color SPLASH_SKY = engine::Color::FromRGBA8(94, 184, 238);
inline constexpr engine::Color SPLASH_GLOW = engine::Color::FromRGBA8(140, 210, 246);
// The loader's curtain between the scenes.
inline constexpr engine::Color COVER = engine::Color::FromRGBA8(18, 24, 66);
// Behind the board.
inline constexpr engine::Color TABLE = engine::Color::FromRGBA8(36, 52, 120);
inline constexpr engine::Color INK = engine::Color::FromRGBA8(16, 22, 60);
inline constexpr engine::Color LIGHT_TEXT = engine::Color::FromRGBA8(245, 246, 255);
inline constexpr engine::Color SOFT_TEXT = engine::Color::FromRGBA8(190, 200, 240);
inline constexpr engine::Color PANEL = engine::Color::FromRGBA8(26, 34, 86);
inline constexpr engine::Color FIELD = engine::Color::FromRGBA8(255, 255, 255);

} // namespace game::SceneColors
