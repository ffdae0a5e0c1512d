/*
 * Turns the renderer's last frame into PNG bytes in memory and then stores them in one go. The
 * Sink functions are the callbacks of a hand-made SDL stream whose private pointer leads to a
 * MemorySink; SDL_image writes through them, and the collected string goes to WholeFile. Each step
 * that can fail returns its reason as text at once, so later steps run only on good results.
 */
#include "app/ScreenshotFile.h"

#include "engine/platform/WholeFile.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace game {

using engine::platform::WholeFile;

namespace {

// An SDL stream that appends to a string, for encoding without a file.
struct MemorySink {
    std::string bytes;
    size_t position = 0;

    // Valid only for a stream whose data1 was set to a MemorySink, as ScreenshotFile::Write does
    // before handing the stream on.
    static MemorySink& Of(SDL_RWops* stream) {
        return *static_cast<MemorySink*>(stream->hidden.unknown.data1);
    }
};

Sint64 SinkSize(SDL_RWops* stream) {
    return static_cast<Sint64>(MemorySink::Of(stream).bytes.size());
}

// Moves the write position relative to the start, the current position or the end: with 100 bytes
// held, offset -4 from the end gives 96. A position beyond the end is accepted, and the string
// grows only at the next write.
Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    MemorySink& sink = MemorySink::Of(stream);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.position)
                                                : static_cast<Sint64>(sink.bytes.size());
    if (base + offset < 0)
        return SDL_SetError("seek before the start");
    sink.position = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(sink.position);
}

// The stream is for writing only, so a read reports zero objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    MemorySink& sink = MemorySink::Of(stream);
    const size_t n = size * count;
    // Grows only by what reaches past the end, so bytes already written can be overwritten after a
    // seek: with 10 bytes held and position 8, writing 4 makes the string 12 long and replaces the
    // last two old bytes.
    if (sink.position + n > sink.bytes.size())
        sink.bytes.resize(sink.position + n);
    std::memcpy(sink.bytes.data() + sink.position, data, n);
    sink.position += n;
    return count;
}

// Frees the stream object alone; the MemorySink is a local of the caller and its bytes must
// outlive the stream.
int SinkClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

} // namespace

std::string ScreenshotFile::Write(engine::render::Renderer& renderer, const std::filesystem::path& file) {
    auto fail = [&](const std::string& reason) { return "screenshot " + file.string() + ": " + reason; };
    // Asked before the frame is read and encoded, so an unusable target costs no work.
    if (std::string problem = WholeFile::Problem(file); !problem.empty())
        return fail(problem);
    engine::render::SurfacePtr pixels = renderer.ReadPixels();
    if (!pixels)
        return fail(std::string("cannot read the frame: ") + SDL_GetError());
    // Frames are opaque; the PNG says so.
    for (int y = 0; y < pixels->h; ++y) {
        // The pitch counts bytes and may include padding, so the row address is computed on a byte
        // pointer before the cast to 32-bit pixels.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<unsigned char*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x)
            row[x] |= 0xFF000000u;
    }
    MemorySink sink;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return fail(std::string("out of memory: ") + SDL_GetError());
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = SinkSize;
    stream->seek = SinkSeek;
    stream->read = SinkRead;
    stream->write = SinkWrite;
    stream->close = SinkClose;
    stream->hidden.unknown.data1 = &sink;
    // The final 1 makes SDL_image close the stream, which ends in SinkClose; freeing it here as
    // well would be a double free.
    if (IMG_SavePNG_RW(pixels.get(), stream, 1) != 0)
        return fail(std::string("cannot encode the picture: ") + IMG_GetError());
    if (std::string why = WholeFile::Write(file, sink.bytes); !why.empty())
        return fail(why);
    return {};
}

} // namespace game
