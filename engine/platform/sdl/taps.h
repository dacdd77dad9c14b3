// Quick taps: a key or button pressed and released between two frames would never be seen
// by a frame that reads the input state. The layer holds such a release back until one
// frame has been presented since the press, so every press is seen by at least one frame.
// Header-only: a small state machine the tests drive directly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/platform.h"

namespace platform::sdl {

class TapHold {
public:
    // A press: its release waits for the next presented frame. A press that comes while its
    // own release is still held cancels that release (the key simply stays down).
    void Press(const Message& press) {
        uint32_t id = InputOf(press);
        if (id == NONE) return;
        Forget(held, id);
        if (!Contains(pressedSinceFrame, id)) pressedSinceFrame.push_back(id);
    }

    // True when the release must wait (it is kept here); false to deliver it at once.
    bool HoldRelease(const Message& release) {
        uint32_t id = InputOf(release);
        if (id == NONE || !Contains(pressedSinceFrame, id)) return false;
        held.push_back(release);
        return true;
    }

    // A frame was presented: every press so far has been seen. Returns the held releases,
    // oldest first, to be delivered now.
    std::vector<Message> FramePresented() {
        pressedSinceFrame.clear();
        std::vector<Message> released;
        released.swap(held);
        return released;
    }

private:
    static constexpr uint32_t NONE = 0;

    // One number per input: keys by their code, the three buttons above every key code.
    static uint32_t InputOf(const Message& message) {
        switch (message.type) {
            case MSG_KEYDOWN:
            case MSG_KEYUP:
                return 1 + (message.wparam & 0xFF);
            case MSG_LBUTTONDOWN:
            case MSG_LBUTTONUP:
                return 0x101;
            case MSG_RBUTTONDOWN:
            case MSG_RBUTTONUP:
                return 0x102;
            case MSG_MBUTTONDOWN:
            case MSG_MBUTTONUP:
                return 0x103;
            default:
                return NONE;
        }
    }

    static bool Contains(const std::vector<uint32_t>& ids, uint32_t id) {
        for (uint32_t each : ids)
            if (each == id) return true;
        return false;
    }

    void Forget(std::vector<Message>& messages, uint32_t id) {
        for (auto it = messages.begin(); it != messages.end();)
            it = InputOf(*it) == id ? messages.erase(it) : it + 1;
    }

    std::vector<uint32_t> pressedSinceFrame;  // inputs pressed since the last presented frame
    std::vector<Message> held;                // their releases, waiting for that frame
};

}  // namespace platform::sdl
