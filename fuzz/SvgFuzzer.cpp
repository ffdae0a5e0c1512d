// SVG art (engine::render::SvgDocument::Load, which the sprite library calls on every picture): the
// picture's size and the game's hints on its root (data-slice, data-pivot, data-pixels-per-unit). A
// picture it cannot use is answered with none and a reason, never thrown.
#include "engine/core/Log.h"
#include "engine/render/SvgDocument.h"
#include "fuzz/FuzzScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzScratchFile file("Picture.svg");
    std::string whyNot;
    (void)engine::render::SvgDocument::Load(file.Write(data, size), &whyNot);
    return 0;
}
