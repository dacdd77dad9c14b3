// The game's entry point on SDL: picks the SDL backend, runs the engine's program and shuts
// SDL down once the engine has cleaned up. With ZORVA_RECORD=FILE set, the input handed to
// the engine is recorded to FILE as a zorva-headless script and the game's state at the end
// to FILE.state.json, so that a bug report can carry the play that led to it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/sdl/recorder.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/winDX.h"
#include "game/flow/state_dump.h"

namespace {

// The classic "show the window normally" command; the window starts neither hidden nor
// minimised.
constexpr int SHOW_NORMAL = 1;

platform::sdl::SdlPlatform& Backend() {
    // Made on first use, which static construction may already need, and never destroyed:
    // the game's static objects may still call the platform while they are destroyed.
    static platform::sdl::SdlPlatform* const backend = new platform::sdl::SdlPlatform();
    return *backend;
}

}  // namespace

platform::Platform& platform::Current() { return Backend(); }

int main() {
    platform::sdl::InputRecorder recorder;
    // Taken as an absolute path now: the program may change to its data folder when it starts.
    std::string recording;
    if (const char* path = std::getenv("ZORVA_RECORD"); path != nullptr && path[0] != '\0') {
        std::error_code error;
        recording = std::filesystem::absolute(path, error).string();
        if (error) recording = path;
        if (recorder.Open(recording))
            Backend().SetRecorder(&recorder);
        else
            std::fprintf(stderr, "zorva: cannot write the recording %s\n", recording.c_str());
    }
    // Tests drive the real game with synthetic input (see synthetic_input.h).
    platform::sdl::SyntheticInput synthetic;
    if (const char* drive = std::getenv("ZORVA_DRIVE"); drive != nullptr && drive[0] != '\0') {
        std::string error;
        if (!synthetic.Load(drive, &error)) {
            std::fprintf(stderr, "zorva: ZORVA_DRIVE: %s\n", error.c_str());
            return 2;
        }
        Backend().SetSyntheticInput(&synthetic);
    }
    int exitCode = RunProgram(0, SHOW_NORMAL);
    if (recorder.IsOpen()) {
        Backend().SetRecorder(nullptr);
        recorder.Close();
        const std::string statePath = recording + ".state.json";
        if (!WriteGameState(Backend().FramesPresented(), statePath))
            std::fprintf(stderr, "zorva: cannot write %s\n", statePath.c_str());
    }
    Backend().Shutdown();
    return exitCode;
}
