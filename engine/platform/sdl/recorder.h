// Recording of play for bug reports: every input message the backend hands the engine is
// written, with the number of frames presented before it, as a line of zorva-headless's
// script, so that the headless game replays the same input at the same frames.
#pragma once

#include <cstdio>
#include <string>

#include "engine/platform/platform.h"

namespace platform::sdl {

// The script line of one message handed over after `frame` presented frames; empty for a
// message that is not input (focus, moves of the window, the quit message).
std::string RecordedLine(int frame, const Message& message);

class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder() { Close(); }

    // Starts a new recording at the path; false when it cannot be written.
    bool Open(const std::string& path);
    void Record(int frame, const Message& message);
    void Close();
    bool IsOpen() const { return out != nullptr; }

private:
    std::FILE* out = nullptr;
};

}  // namespace platform::sdl
