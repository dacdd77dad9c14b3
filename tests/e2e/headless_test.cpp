// The real game on the headless backend, run as a separate process in the run directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/process.h"

namespace {

using HeadlessRun = e2e::ProcessRun;

// Passes the arguments to zorva-headless as one command line, so an argument with spaces would be
// split; each test then searches the returned output or exit status.
HeadlessRun RunHeadless(const std::string& arguments) {
    return e2e::RunCommand(std::string(ZORVA_HEADLESS) + " " + arguments);
}

// Writes the script into ZORVA_RUN_DIR under the given name, replacing any file already there, and
// returns the full path to hand to --script.
std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = std::string(ZORVA_RUN_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Reads debug.txt whole in binary, so the comparison below sees every byte; if the file is
// missing, the stream reads nothing and the result is an empty string.
std::string ReadDebugLog() {
    std::ifstream in(std::string(ZORVA_RUN_DIR) + "/debug.txt", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// With no script, all 60 frames play and the run ends with status 19 and exit 0, with no box; the
// log must match exactly, including the two trailing spaces after the last newline.
TEST(Headless, SixtyFramesOfAWindowedStart) {
    HeadlessRun run = RunHeadless("--frames 60 --uncapped");
    EXPECT_NE(run.output.find("frames=60 status=19 exit=0"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    EXPECT_EQ(ReadDebugLog(),
              "WindowsDX: Initialization started.\n"
              "  WinDX:: Front Buffer is in video memory.\n"
              "  WinDX:: Back Buffer is in video memory.\n"
              "  WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n"
              "  WindowsDX: Initialization finished OK.\n"
              "  ");
}

TEST(Headless, DesktopOfThirtyTwoBitsShowsTheDepthBoxAndEnds) {
    HeadlessRun run = RunHeadless("--desktop-depth 32 --frames 5");
    // The expected text spells each newline as a backslash and an n, because the box's message is
    // printed that way.
    EXPECT_NE(run.output.find("MESSAGEBOX Zorva | Unable to start Zorva.\\n\\nError: BPP_FAILED (Screen depth not "
                              "supported)\\n\\nZorva supports 16-bit screen depths ONLY!"),
              std::string::npos)
        << run.output;
    // frames=0 shows the depth check ends the run before any frame is played.
    EXPECT_NE(run.output.find("frames=0 status=22"), std::string::npos) << run.output;
}

// Names the stage that --fail forces to fail, the status the run must end with, and the error
// title its box must show.
struct FailCase {
    const char* stage;
    int status;
    const char* title;
};

class HeadlessFailTest : public testing::TestWithParam<FailCase> {};

TEST_P(HeadlessFailTest, EachStageShowsItsBox) {
    const FailCase& c = GetParam();
    HeadlessRun run = RunHeadless(std::string("--fail ") + c.stage + " --frames 3 --uncapped");
    // Without a sound device the game goes on, and its box says so.
    bool soundStage = c.status == 23 || c.status == 24;
    const std::string heading = soundStage ? "Zorva will run without sound: " : "Unable to start Zorva.\\n\\n";
    EXPECT_NE(run.output.find("MESSAGEBOX Zorva | " + heading), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("\\n\\n") + c.title), std::string::npos) << run.output;
    std::string closing = "frames=" + std::string(soundStage ? "3" : "0") + " status=" + std::to_string(c.status);
    EXPECT_NE(run.output.find(closing), std::string::npos) << run.output;
}

// Each case is named after its status, for example status17. The "3" case picks its stage by
// number instead of by name.
INSTANTIATE_TEST_SUITE_P(
    Stages, HeadlessFailTest,
    testing::Values(FailCase{"INITCLASS_FAILED", 1, "Error: INITCLASS_FAILED"},
                    FailCase{"3", 3, "Error: INITWINTEMP_FAILED"},
                    FailCase{"INITWINREAL_FAILED", 5, "Error: INITWINREAL_FAILED"},
                    FailCase{"SHOWWIN_FAILED", 7, "Error: SHOWWIN_FAILED"},
                    FailCase{"DDSTART_FAILED", 9, "Error: DDSTART_FAILED"},
                    FailCase{"DDSETLEVEL_FAILED", 11, "Error: DDSETLEVEL_FAILED"},
                    FailCase{"FRONTSURFACE_FAILED", 15, "Error: FRONTSURFACE_FAILED"},
                    FailCase{"BACKSURFACE_FAILED", 17, "Error: BACKSURFACE_FAILED"},
                    FailCase{"SOUNDINIT_FAILED", 23, "Error: SOUNDINIT_FAILED"},
                    FailCase{"SOUNDCOOP_FAILED", 24, "Error: SOUNDCOOP_FAILED"}),
    [](const testing::TestParamInfo<FailCase>& info) { return "status" + std::to_string(info.param.status); });

// Escape goes down on frame 2 and up on frame 3, so the run stops at frame 3 of the 100 allowed.
TEST(Headless, EscapeOnTheTitleEndsTheProgram) {
    std::string script = WriteScript("escape.script", "2 key down 27\n3 key up 27\n");
    HeadlessRun run = RunHeadless("--uncapped --frames 100 --script " + script);
    EXPECT_NE(run.output.find("frames=3 status=19 exit=0"), std::string::npos) << run.output;
}

TEST(Headless, ClosingTheWindowEndsTheProgram) {
    std::string script = WriteScript("close.script", "4 close\n");
    HeadlessRun run = RunHeadless("--uncapped --frames 100 --script " + script);
    EXPECT_NE(run.output.find("frames=4 status=19 exit=0"), std::string::npos) << run.output;
}

TEST(Headless, BadScriptIsRefusedWithItsLine) {
    std::string script = WriteScript("bad.script", "1 key down 27\n2 jump high\n");
    HeadlessRun run = RunHeadless("--script " + script);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.output.find("line 2: 2 jump high"), std::string::npos) << run.output;
}

}  // namespace
