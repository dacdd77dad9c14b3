// The game's entry point on SDL: picks the SDL backend, runs the engine's program and shuts
// SDL down once the engine has cleaned up.
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/winDX.h"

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
    int exitCode = RunProgram(0, SHOW_NORMAL);
    Backend().Shutdown();
    return exitCode;
}
