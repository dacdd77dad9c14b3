// zorva-headless: runs the real game on the headless backend, driven by a script, and
// prints every message box and a closing line "frames=N status=S exit=E". It can dump
// chosen frames as pictures (--dump) and the game's state after chosen frames (--state). It
// plays with the default settings, or with the keys, buttons and volumes of a settings file
// (--settings), which it never writes. Like the game, it keeps the player's progress.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/settings.h"
#include "engine/status.h"
#include "engine/winDX.h"
#include "game/flow/folder_level.h"
#include "game/flow/game.h"
#include "game/flow/state_dump.h"

namespace {

const struct {
    const char* name;
    int status;
} STAGES[] = {
    {"INITCLASS_FAILED", INITCLASS_FAILED},     {"INITWINTEMP_FAILED", INITWINTEMP_FAILED},
    {"INITWINREAL_FAILED", INITWINREAL_FAILED}, {"SHOWWIN_FAILED", SHOWWIN_FAILED},
    {"DDSTART_FAILED", DDSTART_FAILED},         {"DDSETLEVEL_FAILED", DDSETLEVEL_FAILED},
    {"SETMODE_FAILED", SETMODE_FAILED},         {"FRONTSURFACE_FAILED", FRONTSURFACE_FAILED},
    {"BACKSURFACE_FAILED", BACKSURFACE_FAILED}, {"SOUNDINIT_FAILED", SOUNDINIT_FAILED},
    {"SOUNDCOOP_FAILED", SOUNDCOOP_FAILED},
};

int ParseStage(const char* text) {
    for (const auto& stage : STAGES)
        if (std::strcmp(stage.name, text) == 0) return stage.status;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0') return static_cast<int>(value);
    return -1;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: zorva-headless [--frames N] [--script FILE] [--dump FRAME:FILE.ppm]...\n"
                 "       [--desktop-depth D] [--desktop-size WxH] [--pixel-format 565|555] [--pitch BYTES]\n"
                 "       [--state FRAME:FILE.json]... [--fail STAGE] [--no-sound] [--uncapped]\n"
                 "       [--memory-log EVERY:FILE] [--settings FILE] [--level DIR]\n"
                 "STAGE is a failure status name or number, e.g. BPP_FAILED's stages: INITCLASS_FAILED,\n"
                 "INITWINTEMP_FAILED, ..., BACKSURFACE_FAILED, SOUNDINIT_FAILED, SOUNDCOOP_FAILED.\n"
                 "Script lines: FRAME key down VK [nochar] | key up VK | char CODE | mouse X Y | button "
                 "left|right|middle "
                 "down|up | close\n"
                 "              | clock hold POLLS | clock jump MS | lose surfaces\n");
}

// A FRAME:FILE option value; false when the colon or the frame number is missing.
bool ParseFrameFile(const char* value, int* frame, std::string* path) {
    const char* colon = std::strchr(value, ':');
    if (colon == nullptr || colon == value || colon[1] == '\0') return false;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    if (end != colon || number < 1 || number > 1000000000) return false;
    *frame = static_cast<int>(number);
    *path = colon + 1;
    return true;
}

// The state dumps asked for, by frame; written after that frame's run_frame.
std::map<int, std::string> stateDumps;
bool stateWriteFailed = false;

// --memory-log: after the first frame, every `memoryEvery` frames and at the end, one line
// "FRAME RSS_KB WALL_MS": the resident memory from /proc/self/status and the real
// milliseconds since the first frame.
std::FILE* memoryLog = nullptr;
int memoryEvery = 0;
std::chrono::steady_clock::time_point firstFrameTime;

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void LogMemory(int frame) {
    const auto now = std::chrono::steady_clock::now();
    if (frame == 1) firstFrameTime = now;
    const long long wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - firstFrameTime).count();
    std::fprintf(memoryLog, "%d %ld %lld\n", frame, ResidentKilobytes(), wall);
    std::fflush(memoryLog);
}

void WriteDueState() {
    const int frame = platform::HeadlessBackend().FramesPresented();
    if (memoryLog != nullptr && (frame == 1 || frame % memoryEvery == 0)) LogMemory(frame);
    auto due = stateDumps.find(frame);
    if (due == stateDumps.end()) return;
    if (!WriteGameState(frame, due->second)) {
        std::fprintf(stderr, "zorva-headless: cannot write state %s\n", due->second.c_str());
        stateWriteFailed = true;
    }
    stateDumps.erase(due);  // once, even when a frame presents nothing new
}

bool ReadWhole(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    platform::HeadlessConfig config;
    std::string script;
    struct Dump {
        int frame;
        std::string path;
    };
    std::vector<Dump> dumps;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        if (option == "--no-sound") {
            config.noSound = true;
        } else if (option == "--uncapped") {
            config.uncapped = true;
        } else if (option == "--help" || option == "-h") {
            Usage();
            return 0;
        } else if (!hasValue) {
            Usage();
            return 2;
        } else {
            ++i;
            if (option == "--frames") {
                config.frameLimit = std::atoi(value);
            } else if (option == "--script") {
                if (!ReadWhole(value, &script)) {
                    std::fprintf(stderr, "zorva-headless: cannot read script %s\n", value);
                    return 2;
                }
            } else if (option == "--dump") {
                const char* colon = std::strchr(value, ':');
                if (colon == nullptr) {
                    Usage();
                    return 2;
                }
                dumps.push_back(Dump{std::atoi(value), colon + 1});
            } else if (option == "--state") {
                int frame = 0;
                std::string path;
                if (!ParseFrameFile(value, &frame, &path)) {
                    Usage();
                    return 2;
                }
                stateDumps[frame] = path;
            } else if (option == "--memory-log") {
                std::string path;
                if (!ParseFrameFile(value, &memoryEvery, &path)) {
                    Usage();
                    return 2;
                }
                memoryLog = std::fopen(path.c_str(), "w");
                if (memoryLog == nullptr) {
                    std::fprintf(stderr, "zorva-headless: cannot write %s\n", path.c_str());
                    return 2;
                }
            } else if (option == "--settings") {
                // Read now, never written: the run plays with its keys and volumes.
                std::string text;
                if (!ReadWhole(value, &text)) {
                    std::fprintf(stderr, "zorva-headless: cannot read settings %s\n", value);
                    return 2;
                }
                UserSettings().LoadReadOnly(value);
            } else if (option == "--level") {
                SetCommandLineMission(value);
            } else if (option == "--desktop-depth") {
                config.desktopDepth = std::atoi(value);
            } else if (option == "--desktop-size") {
                if (std::sscanf(value, "%dx%d", &config.desktopWidth, &config.desktopHeight) != 2) {
                    Usage();
                    return 2;
                }
            } else if (option == "--pixel-format") {
                config.format555 = std::strcmp(value, "555") == 0;
            } else if (option == "--pitch") {
                config.backPitch = std::atoi(value);
            } else if (option == "--fail") {
                config.failStatus = ParseStage(value);
                if (config.failStatus < 0) {
                    Usage();
                    return 2;
                }
            } else {
                Usage();
                return 2;
            }
        }
    }
    backend.Reset(config);
    std::string error;
    if (!backend.LoadScript(script, &error)) {
        std::fprintf(stderr, "zorva-headless: bad script %s\n", error.c_str());
        return 2;
    }
    for (const Dump& dump : dumps) backend.RequestDump(dump.frame, dump.path);

    afterFrame = WriteDueState;
    int exitCode = RunProgram(0, 1);
    std::printf("frames=%d status=%d exit=%d\n", backend.FramesPresented(), Zorva.status, exitCode);
    if (memoryLog != nullptr) {
        LogMemory(backend.FramesPresented());
        std::fclose(memoryLog);
    }
    // A state dump that could not be written is a failed run, even when the game ended well.
    if (exitCode == 0 && stateWriteFailed) return 3;
    return exitCode;
}
