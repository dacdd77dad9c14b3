// Recording of play: the messages handed to the engine as zorva-headless script lines.
#include "engine/platform/sdl/recorder.h"

#include <cstdint>

#include "engine/platform/pad.h"

namespace platform::sdl {

namespace {

const char* ButtonLine(MessageType type) {
    switch (type) {
        case MSG_LBUTTONDOWN:
            return "button left down";
        case MSG_LBUTTONUP:
            return "button left up";
        case MSG_RBUTTONDOWN:
            return "button right down";
        case MSG_RBUTTONUP:
            return "button right up";
        case MSG_MBUTTONDOWN:
            return "button middle down";
        case MSG_MBUTTONUP:
            return "button middle up";
        default:
            return nullptr;
    }
}

}  // namespace

std::string RecordedLine(int frame, const Message& message) {
    const std::string at = std::to_string(frame) + " ";
    switch (message.type) {
        // The characters a key types come as messages of their own, so the key alone.
        case MSG_KEYDOWN:
            return at + "key down " + std::to_string(message.wparam & 0xFF) + " nochar";
        case MSG_KEYUP:
            return at + "key up " + std::to_string(message.wparam & 0xFF);
        case MSG_CHAR:
            return at + "char " + std::to_string(message.wparam & 0xFF);
        case MSG_MOUSEMOVE: {
            // Positions are packed as 16-bit halves; a point left of or above the picture is negative.
            const int x = static_cast<int16_t>(message.lparam & 0xFFFF);
            const int y = static_cast<int16_t>(message.lparam >> 16);
            return at + "mouse " + std::to_string(x) + " " + std::to_string(y);
        }
        case MSG_CLOSE:
            return at + "close";
        case MSG_PAD_CONNECT:
            return at + "pad connect";
        case MSG_PAD_DISCONNECT:
            return at + "pad disconnect";
        case MSG_PAD_BUTTON:
            if (message.wparam >= PAD_BUTTON_COUNT) break;
            return at + "pad button " + PAD_BUTTON_NAMES[message.wparam] +
                   (message.lparam != 0 ? " down" : " up");
        case MSG_PAD_AXIS:
            if (message.wparam >= PAD_AXIS_COUNT) break;
            return at + "pad axis " + PAD_AXIS_NAMES[message.wparam] + " " +
                   std::to_string(UnpackAxis(message.lparam));
        default:
            break;
    }
    if (const char* button = ButtonLine(message.type)) return at + button;
    return std::string();
}

bool InputRecorder::Open(const std::string& path) {
    Close();
    out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::fputs("# zorva input recording: FRAME EVENT, replayed by zorva-headless --script\n", out);
    std::fflush(out);
    return true;
}

// Each line is flushed at once: a recording of a session that crashed keeps its input.
void InputRecorder::Record(int frame, const Message& message) {
    if (out == nullptr) return;
    const std::string line = RecordedLine(frame, message);
    if (line.empty()) return;
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

void InputRecorder::Close() {
    if (out != nullptr) std::fclose(out);
    out = nullptr;
}

}  // namespace platform::sdl
