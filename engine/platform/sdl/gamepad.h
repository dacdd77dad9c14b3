// The game controller on SDL's GameController API: SDL's built-in mapping database, plus
// the mappings of SDL_GAMECONTROLLERCONFIG, which SDL reads as the subsystem starts. Pads
// may come and go while the game runs; the first connected pad plays, and when it goes the
// next one still connected takes its place. Its events become the engine's pad messages.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/platform/platform.h"

namespace platform::sdl {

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
