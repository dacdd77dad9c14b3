// The real game on the SDL backend, run as a separate process in the run directory: in a
// virtual X display when xvfb-run is installed, and with no display at all. Sound goes to
// SDL's silent driver so no sound server is needed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/files.h"
#include "tests/e2e/process.h"

namespace {

using e2e::HaveCommand;

using ShellRun = e2e::ProcessRun;

ShellRun RunShell(const std::string& command) { return e2e::RunCommand(command); }

std::string ReadDebugLog() { return e2e::ReadAll(std::string(ZORVA_RUN_DIR) + "/debug.txt"); }

bool GameBuilt() { return access((std::string(ZORVA_RUN_DIR) + "/zorva").c_str(), X_OK) == 0; }

// In a sanitizer build the game's own memory errors still end it with a report, but the
// leak check at exit is left out: the graphics and D-Bus libraries under SDL keep blocks
// until the process ends, some from driver modules already unloaded, which the checker can
// neither attribute nor suppress reliably. The engine's leaks are checked by its unit tests.
const char* const SANITIZER_SETTINGS = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";

// No sanitizer report of any kind in the output.
void ExpectNoSanitizerReport(const std::string& output) {
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

// Started in a 1,280 × 1,024 virtual display without a window manager, the game opens its
// window with a 1,024 × 768 client area in the middle of the screen, finishes start-up, and
// ends cleanly (exit 0) when asked to terminate, which arrives as a request to close.
TEST(Sdl, StartsInAVirtualDisplayCentredAtTheGamesSizeAndClosesOnTerminate) {
    if (!HaveCommand("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!GameBuilt()) GTEST_SKIP() << "zorva is not built";
    if (!HaveCommand("xwininfo")) GTEST_SKIP() << "xwininfo is not installed";
    // The window is measured once the engine has started (its log says so, and the log is
    // removed first so that an earlier run's cannot say it); then the game is asked to end.
    std::remove((std::string(ZORVA_RUN_DIR) + "/debug.txt").c_str());
    const std::string inner =
        "./zorva & pid=$!; "
        "for i in $(seq 600); do grep -q \"Initialization finished OK\" debug.txt 2>/dev/null && break; "
        "sleep 0.1; "
        "done; "
        "xwininfo -root -tree; kill -TERM $pid; wait $pid; echo zorva-exit=$?";
    ShellRun run =
        RunShell(std::string("cd ") + ZORVA_RUN_DIR + " && " + SANITIZER_SETTINGS +
                 "SDL_AUDIODRIVER=dummy timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '" +
                 inner + "'");
    EXPECT_NE(run.output.find("zorva-exit=0"), std::string::npos) << run.output;
    ExpectNoSanitizerReport(run.output);

    std::string log = ReadDebugLog();
    EXPECT_EQ(log.rfind("WindowsDX: Initialization started.\n", 0), 0u) << log;
    // The back surface is the program's own memory, outside any flipping chain.
    EXPECT_NE(log.find("  WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n"
                       "  WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n"
                       "  WindowsDX: Initialization finished OK.\n"),
              std::string::npos)
        << log;
    // Without a window manager the window has no frame: its size is the client area, and
    // (1280 − 1024) / 2 = 128, (1024 − 768) / 2 = 128.
    EXPECT_NE(run.output.find("1024x768+128+128"), std::string::npos) << run.output;
    // Found by its title, as window lists and tools find it.
    EXPECT_NE(run.output.find("\"Zorva\": ("), std::string::npos) << run.output;
}

// Without any display the window stage fails; the error box, which cannot be shown, is
// written to the error stream instead, and the program ends.
TEST(Sdl, WithoutADisplayTheStartupBoxGoesToTheErrorStream) {
    if (!GameBuilt()) GTEST_SKIP() << "zorva is not built";
    ShellRun run = RunShell(std::string("cd ") + ZORVA_RUN_DIR + " && " + SANITIZER_SETTINGS +
                            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy"
                            " timeout -k 3 20 ./zorva");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    ExpectNoSanitizerReport(run.output);
    EXPECT_NE(
        run.output.find("Zorva: Unable to start Zorva.\n\nError: INITCLASS_FAILED (Cannot Initialize Window "
                        "Class)"),
        std::string::npos)
        << run.output;
}

}  // namespace
