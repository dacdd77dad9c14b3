// The engine's globals for the engine tests, in the order the program constructs them,
// and the test harness around them.
#include <fstream>
#include <new>
#include <sstream>

#include "engine/debuglog.h"
#include "engine/ending.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

WinDX Zorva;
DebugLog debugLog;

namespace harness {

std::function<void()> onInitialize;
std::function<void()> onRunFrame;

platform::HeadlessPlatform& FreshEngine(const platform::HeadlessConfig& config) {
    Zorva.~WinDX();
    new (&Zorva) WinDX();
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    platform::HeadlessConfig quiet = config;
    quiet.printMessageBoxes = false;
    backend.Reset(quiet);
    onInitialize = nullptr;
    onRunFrame = nullptr;
    debugLog.Open("debug.txt");
    // The engine's tests hear every sound as stored: both of the player's volumes at full.
    Settings full;
    full.musicVolume = full.effectsVolume = 100;
    UserSettings().Change(full);
    ApplySoundSettings(full);
    return backend;
}

namespace {
[[noreturn]] void ThrowEnding(int exitCode) { throw ProgramEnded{exitCode}; }
}  // namespace

CatchEndings::CatchEndings() { SetEndingHandler(ThrowEnding); }
CatchEndings::~CatchEndings() { SetEndingHandler(nullptr); }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string DebugLogText() { return ReadFile("debug.txt"); }

}  // namespace harness

void initialize() {
    if (harness::onInitialize) harness::onInitialize();
}

void run_frame() {
    if (harness::onRunFrame) harness::onRunFrame();
}
