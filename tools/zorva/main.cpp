// The game's entry point on SDL: reads the command line and the player's settings, picks
// the SDL backend, runs the engine's program and shuts SDL down once the engine has cleaned
// up. The settings file is written only when a setting changes: the window's mode at once,
// its size once it has stood still for half a second, or at the end. With ZORVA_RECORD=FILE
// set, the input handed to the engine is recorded to FILE as a zorva-headless script and the
// game's state at the end to FILE.state.json, so that a bug report can carry the play that
// led to it.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/debuglog.h"
#include "engine/platform/sdl/recorder.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/flow/folder_level.h"
#include "game/flow/state_dump.h"
#include "tools/zorva/command_line.h"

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

// A settings file that cannot be written is said once in the log, however often it fails.
void LogFailedSave(const char* when) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    const std::string line =
        std::string("Settings: could not be saved ") + when + ": " + UserSettings().Problem() + "\n";
    debugLog.Write(line.c_str(), "");
}

// The player changed the window: its mode or its windowed size is kept for the next run.
void KeepWindow(platform::sdl::WindowChange change, const platform::sdl::WindowPreferences& now, void*) {
    Settings settings = UserSettings().Values();
    if (change == platform::sdl::WindowChange::MODE) {
        settings.fullscreen = now.fullscreen;
    } else {
        if (now.width < SETTINGS_MIN_WINDOW_WIDTH || now.height < SETTINGS_MIN_WINDOW_HEIGHT) return;
        if (now.width > SETTINGS_MAX_WINDOW_SIDE || now.height > SETTINGS_MAX_WINDOW_SIDE) return;
        settings.windowWidth = now.width;
        settings.windowHeight = now.height;
    }
    if (!UserSettings().Change(settings))
        LogFailedSave(change == platform::sdl::WindowChange::MODE ? "on a change of the window's mode"
                                                                  : "on a resize");
}

// Reads the settings and shows the window as they (or the command line) say.
void ApplySettings(const CommandLine& line) {
    UserSettings().Load(SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    const Settings& settings = UserSettings().Values();
    platform::sdl::WindowPreferences window;
    window.fullscreen = line.fullscreen >= 0 ? line.fullscreen == 1 : settings.fullscreen;
    window.width = settings.windowWidth;
    window.height = settings.windowHeight;
    Backend().SetWindowPreferences(window);
    Backend().SetWindowListener(KeepWindow, nullptr);
}

}  // namespace

platform::Platform& platform::Current() { return Backend(); }

int main(int argc, char** argv) {
    // Neither answer touches a file: the log is opened by its first line, which these never write.
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::HELP: {
            // The keys in force: the settings file is only read here.
            std::string ignored;
            const Settings settings =
                LoadSettingsFile(SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), &ignored);
            std::fputs(UsageText(settings.controls).c_str(), stdout);
            return 0;
        }
        case CommandLine::Action::VERSION:
            std::printf("zorva %s\n", ZORVA_VERSION);
            return 0;
        case CommandLine::Action::MISUSE:
            std::fprintf(stderr, "zorva: unknown option %s\n%s", line.misused.c_str(), UsageText().c_str());
            return 2;
        case CommandLine::Action::PLAY:
            break;
    }
    // Characters only: the window's title is told apart as UTF-8 or not; numbers in files
    // keep the C locale's dot.
    std::setlocale(LC_CTYPE, "");
    if (!line.level.empty()) SetCommandLineMission(line.level.c_str());
    ApplySettings(line);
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
    // A size still settling is kept now; a write that failed earlier is tried once more.
    Backend().SettleWindowSize();
    Backend().SetWindowListener(nullptr, nullptr);
    if (!UserSettings().Save()) LogFailedSave("at exit");
    Backend().Shutdown();
    return exitCode;
}
