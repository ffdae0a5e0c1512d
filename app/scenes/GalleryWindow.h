#pragma once
// The gallery's plain window: it fades in and out like every window of the game.
#include "game/shell/WindowBehaviour.h"

namespace game {

class GalleryWindow : public WindowBehaviour<GalleryWindow> {};

} // namespace game
