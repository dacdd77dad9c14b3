// The menu inside the real game, run by zorva-headless with scripted input: which screen
// each presented frame shows (matched against the screen pictures read with libtiff), the
// cooldown of a held key, Escape back through the screens and out, and a run through every
// screen and choice without a single message box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pictures.h"
#include "tests/e2e/process.h"

namespace {

using e2e::ReadPpm;
using e2e::Rgb;

Rgb ReadScreenTiff(const char* name) {
    return e2e::ReadTiff(std::string(ZORVA_RUN_DIR) + "/Images/intro/" + name + ".tif");
}

// Mean difference per channel; the display keeps 5 or 6 bits of each, so a frame showing a
// picture stays within a few levels of it while another picture is far off.
double MeanDifference(const Rgb& a, const Rgb& b) {
    if (a.bytes.size() != b.bytes.size() || a.bytes.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.bytes.size(); ++i) sum += std::abs(a.bytes[i] - b.bytes[i]);
    return sum / a.bytes.size();
}

const char* const SCREENS[3] = {"titleScreen", "introScreen", "gameSelect"};

// Which screen picture a dumped frame shows: its name, or "" when none matches.
std::string ScreenShown(const std::string& ppmPath) {
    Rgb frame = ReadPpm(ppmPath);
    for (const char* screen : SCREENS)
        if (MeanDifference(frame, ReadScreenTiff(screen)) < 6.0) return screen;
    return "";
}

using HeadlessRun = e2e::ProcessRun;

HeadlessRun Headless(const std::string& script, int frames, const std::vector<int>& dumps) {
    std::string scriptPath = std::string(ZORVA_RUN_DIR) + "/menu.script";
    std::ofstream(scriptPath) << script;
    std::string command = std::string(ZORVA_HEADLESS) + " --uncapped --frames " + std::to_string(frames) +
                          " --script " + scriptPath;
    for (int frame : dumps)
        command += " --dump " + std::to_string(frame) + ":" + std::string(ZORVA_RUN_DIR) + "/menu-" +
                   std::to_string(frame) + ".ppm";
    return e2e::RunCommand(command);
}

std::string Dump(int frame) { return std::string(ZORVA_RUN_DIR) + "/menu-" + std::to_string(frame) + ".ppm"; }

struct Expect {
    int frame;
    const char* screen;
};

// Checks each dumped frame, then removes the dumps.
void CheckScreens(const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
        EXPECT_EQ(ScreenShown(Dump(e.frame)), e.screen) << "frame " << e.frame;
        std::remove(Dump(e.frame).c_str());
    }
}

std::vector<int> Frames(const std::vector<Expect>& expected) {
    std::vector<int> frames;
    for (const Expect& e : expected) frames.push_back(e.frame);
    return frames;
}

// Space held from the start: the menu's cooldown (10 at start, 10 after each step) lets it
// step on the 10th and 20th frames only, and Space does nothing on the select screen.
TEST(MenuInGame, HeldSpaceStepsOnceEveryTenFrames) {
    std::vector<Expect> expected = {{1, "titleScreen"},  {9, "titleScreen"}, {10, "introScreen"},
                                    {19, "introScreen"}, {20, "gameSelect"}, {40, "gameSelect"}};
    HeadlessRun run = Headless("0 key down 32\n", 40, Frames(expected));
    EXPECT_NE(run.output.find("frames=40 status=19 exit=0"), std::string::npos) << run.output;
    CheckScreens(expected);
}

// Escape goes back from the select screen to the intro and from the intro to the title, and
// on the title ends the program. Escape acts after the frame is drawn: the next frame shows it.
TEST(MenuInGame, EscapeGoesBackOneScreenAndEndsOnTheTitle) {
    std::vector<Expect> expected = {{10, "introScreen"}, {16, "introScreen"}, {17, "titleScreen"},
                                    {20, "introScreen"}, {30, "gameSelect"},  {36, "gameSelect"},
                                    {37, "introScreen"}, {41, "introScreen"}, {42, "titleScreen"}};
    HeadlessRun run = Headless(
        "0 key down 32\n11 key up 32\n"   // to the intro at frame 10
        "15 key down 27\n16 key up 27\n"  // back to the title
        "19 key down 32\n"                // intro at 20, select at 30
        "31 key up 32\n"
        "35 key down 27\n36 key up 27\n"   // back to the intro
        "40 key down 27\n41 key up 27\n"   // back to the title
        "45 key down 27\n46 key up 27\n",  // and out
        200, Frames(expected));
    EXPECT_NE(run.output.find("frames=46 status=19 exit=0"), std::string::npos) << run.output;
    CheckScreens(expected);
}

// Through every screen by mouse and keys, choosing each level by key and by click and
// leaving it with Escape and L (the pause menu's "Leave mission"): every picture, sound and
// map loads (no message box), a chosen level is shown at once, and leaving returns to the
// select screen. The menu's cooldown, set by each choice, runs only while the menu is shown;
// a click during it is taken when it is over.
TEST(MenuInGame, AWholeRunThroughTheMenuShowsNoMessageBox) {
    std::vector<Expect> expected = {{9, "titleScreen"},  {10, "introScreen"}, {19, "introScreen"},
                                    {20, "gameSelect"},  {33, ""},            {38, "gameSelect"},
                                    {51, ""},            {56, "gameSelect"},  {67, ""},
                                    {72, "gameSelect"},  {85, "gameSelect"},  {86, ""}};
    HeadlessRun run = Headless(
        "1 mouse 512 400\n"
        "2 button left down\n3 button left up\n"                        // kept: title -> intro at 10
        "11 button left down\n12 button left up\n"                      // kept: intro -> select at 20
        "21 key down 32\n22 key up 32\n"                                // nothing on the select screen
        "32 key down 49\n33 key up 49\n"                                // Training by key
        "36 key down 27\n37 key up 27\n"                                // paused in frame 37
        "37 key down 76\n38 key up 76\n"                                // left in frame 38
        "50 mouse 870 385\n50 button left down\n51 button left up\n"    // Beast by click
        "54 key down 27\n55 key up 27\n"                                // paused in frame 55
        "55 key down 76\n56 key up 76\n"                                // left in frame 56
        "66 key down 51\n67 key up 51\n"                                // Stone by key
        "70 key down 27\n71 key up 27\n"                                // paused in frame 71
        "71 key down 76\n72 key up 76\n"                                // left in frame 72
        "84 mouse 145 140\n84 button right down\n85 button right up\n"  // right: nothing
        "85 mouse 20 750\n85 button left down\n86 button left up\n",    // Stone's corner
        90, Frames(expected));
    EXPECT_EQ(run.output.find("MESSAGEBOX"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("frames=90 status=19 exit=0"), std::string::npos) << run.output;
    CheckScreens(expected);
}

// The crosshair is drawn over the menu with its centre on the pointer; elsewhere only the
// hint for the options (bottom right) is over the title's picture.
TEST(MenuInGame, TheCrosshairFollowsThePointer) {
    HeadlessRun run = Headless("1 mouse 300 500\n", 5, {5});
    ASSERT_NE(run.output.find("frames=5 status=19"), std::string::npos) << run.output;
    Rgb frame = ReadPpm(Dump(5)), title = ReadScreenTiff("titleScreen");
    ASSERT_EQ(frame.bytes.size(), title.bytes.size());
    int changedNear = 0, changedFar = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            size_t i = (static_cast<size_t>(y) * frame.width + x) * 3;
            int d = std::abs(frame.bytes[i] - title.bytes[i]) +
                    std::abs(frame.bytes[i + 1] - title.bytes[i + 1]) +
                    std::abs(frame.bytes[i + 2] - title.bytes[i + 2]);
            bool near = std::abs(x - 300) <= 12 && std::abs(y - 500) <= 12;
            bool hint = x >= 880 && y >= 720 && y <= 743;
            if (d > 40 && !hint) (near ? changedNear : changedFar)++;
        }
    EXPECT_GT(changedNear, 20);
    EXPECT_EQ(changedFar, 0);
    std::remove(Dump(5).c_str());
}

}  // namespace
