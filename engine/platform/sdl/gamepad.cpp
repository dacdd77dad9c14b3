// SDL's controller events as pad messages, for the one pad that plays.
#include "engine/platform/sdl/gamepad.h"

namespace platform::sdl {

namespace {

// Finds the engine's PadButton index by searching SDL_PAD_BUTTONS in order; SDL buttons absent
// from that table, such as the stick clicks, give -1.
int PadButtonOf(Uint8 button) {
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
        if (SDL_PAD_BUTTONS[i] == button) return i;
    return -1;
}

// Same search over SDL_PAD_AXES, giving the engine's PadAxis index or -1.
int PadAxisOf(Uint8 axis) {
    for (int i = 0; i < PAD_AXIS_COUNT; ++i)
        if (SDL_PAD_AXES[i] == axis) return i;
    return -1;
}

}  // namespace

bool PadReader::Start() {
    // A failed start leaves started false, so a later Start tries again.
    if (!started) started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started;
}

void PadReader::Stop() {
    // The pad is closed before the subsystem quits, and playingId goes back to -1 so no later
    // event's id matches it.
    if (playing != nullptr) SDL_GameControllerClose(playing);
    playing = nullptr;
    playingId = -1;
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void PadReader::OpenDevice(int deviceIndex, std::vector<Message>* out) {
    // Only one pad plays: pads added while one plays are ignored, as are joysticks SDL has no
    // controller mapping for.
    if (playing != nullptr || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) return;
    playing = pad;
    // Later events name the pad by this instance id, not by the device index used to open it.
    playingId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    out->push_back(Message{MSG_PAD_CONNECT, 0, 0});
    // A button already held or a stick or trigger already off its rest sends no event until
    // it changes: say how they stand.
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
        if (SDL_GameControllerGetButton(pad, SDL_PAD_BUTTONS[i]) != 0)
            out->push_back(Message{MSG_PAD_BUTTON, static_cast<uint32_t>(i), 1});
    // An axis at exactly 0 counts as at rest and sends nothing.
    for (int i = 0; i < PAD_AXIS_COUNT; ++i)
        if (Sint16 value = SDL_GameControllerGetAxis(pad, SDL_PAD_AXES[i]); value != 0)
            out->push_back(Message{MSG_PAD_AXIS, static_cast<uint32_t>(i), PackAxis(value)});
}

void PadReader::OpenAnyOther(std::vector<Message>* out) {
    // Stops at the first device that opens.
    for (int i = 0; i < SDL_NumJoysticks() && playing == nullptr; ++i) OpenDevice(i, out);
}

bool PadReader::Translate(const SDL_Event& event, std::vector<Message>* out) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenDevice(event.cdevice.which, out);  // `which` is the device index here
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Removing a pad that does not play changes nothing, yet the event still counts as a
            // controller event.
            if (playing == nullptr || event.cdevice.which != playingId) return true;
            SDL_GameControllerClose(playing);
            playing = nullptr;
            playingId = -1;
            out->push_back(Message{MSG_PAD_DISCONNECT, 0, 0});
            // The next connected pad takes over and reports how its buttons and axes stand.
            OpenAnyOther(out);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int button = PadButtonOf(event.cbutton.button);
            // Events from other pads, or from unmapped buttons, are consumed without a message.
            if (playing != nullptr && event.cbutton.which == playingId && button >= 0)
                out->push_back(Message{MSG_PAD_BUTTON, static_cast<uint32_t>(button),
                                       event.type == SDL_CONTROLLERBUTTONDOWN ? 1u : 0u});
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = PadAxisOf(event.caxis.axis);
            if (playing != nullptr && event.caxis.which == playingId && axis >= 0)
                out->push_back(
                    Message{MSG_PAD_AXIS, static_cast<uint32_t>(axis), PackAxis(event.caxis.value)});
            return true;
        }
        default:
            return false;
    }
}

void PadReader::Rumble(uint16_t strength, uint32_t milliseconds) {
    // Both motors get the same strength.
    if (playing == nullptr || !SDL_GameControllerHasRumble(playing)) return;
    SDL_GameControllerRumble(playing, strength, strength, milliseconds);
}

}  // namespace platform::sdl
