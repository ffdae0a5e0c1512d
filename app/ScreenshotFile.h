#pragma once
// The frame as a PNG file: encoded in memory and written whole (WholeFile), so a cut-off picture never
// stands under the name.
#include <filesystem>
#include <string>

namespace engine::render {
class Renderer;
}

namespace game {

class ScreenshotFile {
public:
    ScreenshotFile() = delete;

    // Writes the renderer's last frame to `file`. Empty when written; otherwise
    // "screenshot FILE: reason".
    static std::string Write(engine::render::Renderer& renderer, const std::filesystem::path& file);
};

} // namespace game
