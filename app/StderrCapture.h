#pragma once
// Holds back what is written to the process's stderr (file descriptor 2, so libraries' own messages
// too) while it lives, so the caller can decide afterwards whether to show it. Opening a window on a
// machine without a display makes the system's display libraries print their own complaints; the
// program replaces them with one line of its own.
#include <string>

namespace game {

class StderrCapture {
public:
    StderrCapture();
    // Restores stderr; anything still held back is dropped.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores stderr and answers what was written meanwhile.
    std::string Release();
    // Restores stderr and writes what was held back to it.
    void Replay();

private:
    int _saved = -1;
    int _file = -1;
};

} // namespace game
