/*
 * Redirects file descriptor 2 into an unnamed temporary file and later puts the original back.
 * _saved keeps a duplicate of the real stderr and also tells whether a capture is active.
 */
#include "app/StderrCapture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace game {

StderrCapture::StderrCapture() {
    // Text buffered before the capture must reach the real stderr, not the file.
    std::fflush(stderr);
    char name[] = "/tmp/edgewise-stderr-XXXXXX";
    _file = mkstemp(name);
    if (_file < 0)
        return; // nothing held back: messages go through as usual
    // The open descriptor keeps the file usable without a name, and the system removes it once the
    // last descriptor closes, even if the process dies.
    unlink(name);
    _saved = dup(STDERR_FILENO);
    if (_saved < 0 || dup2(_file, STDERR_FILENO) < 0) {
        if (_saved >= 0)
            close(_saved);
        close(_file);
        _saved = _file = -1;
    }
}

StderrCapture::~StderrCapture() {
    Release();
}

std::string StderrCapture::Release() {
    std::string out;
    // A second call, such as the destructor's after Release or Replay, finds -1 and does nothing.
    if (_saved < 0)
        return out;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    _saved = -1;
    // Descriptor 2 shared this file's offset, which now stands at the end of what was written, so
    // reading has to start with a rewind.
    if (lseek(_file, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(_file, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
    }
    close(_file);
    _file = -1;
    return out;
}

void StderrCapture::Replay() {
    const std::string held = Release();
    if (!held.empty())
        std::fwrite(held.data(), 1, held.size(), stderr);
}

} // namespace game
