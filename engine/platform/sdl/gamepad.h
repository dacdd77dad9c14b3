// The game controller on SDL's GameController API: SDL's built-in mapping database, plus
// the mappings of SDL_GAMECONTROLLERCONFIG, which SDL reads as the subsystem starts. Pads
// may come and go while the game runs; the first connected pad plays, and when it goes the
// next one still connected takes its place. Its events become the engine's pad messages.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/platform/pad.h"
#include "engine/platform/platform.h"

namespace platform::sdl {

// SDL's button and axis of each PadButton and PadAxis.
inline constexpr SDL_GameControllerButton SDL_PAD_BUTTONS[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
inline constexpr SDL_GameControllerAxis SDL_PAD_AXES[PAD_AXIS_COUNT] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

class PadReader {
public:
    PadReader() = default;
    PadReader(const PadReader&) = delete;
    PadReader& operator=(const PadReader&) = delete;
    ~PadReader() { Stop(); }

    // Starts SDL's controller subsystem; the pads already plugged in arrive as events.
    bool Start();
    void Stop();
    // The pad messages of a controller event, appended to `out`; false for other events.
    bool Translate(const SDL_Event& event, std::vector<Message>* out);
    // Shakes the pad that plays, where it can.
    void Rumble(uint16_t strength, uint32_t milliseconds);
    bool Playing() const { return playing != nullptr; }

private:
    void OpenDevice(int deviceIndex, std::vector<Message>* out);
    void OpenAnyOther(std::vector<Message>* out);

    bool started = false;
    SDL_GameController* playing = nullptr;  // owned
    SDL_JoystickID playingId = -1;
};

}  // namespace platform::sdl
