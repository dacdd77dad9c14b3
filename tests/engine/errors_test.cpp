// The error box: its composition, title lines and texts by status, and its log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/debuglog.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

// Shared by the window-stage statuses 1, 3, 5 and 7 in BOX_CASES; TEXT_D below serves the
// DirectX-stage statuses 9 to 17.
const std::string TEXT_W =
    "Are you using Windows 98/2000/NT? Zorva requires one of these. Still having trouble? Please report error "
    "and system configuration.";
const std::string TEXT_D =
    "Are you using DirectX SDK 3.1 or 8.1? Zorva requires one of these. Still having trouble? Please report "
    "error and system configuration.";
// Text for any status the box has no entry for: the rows for 2, 19, 20, 34 and -7 all expect it
// under the title "Error: UNREGISTERED".
const std::string UNREGISTERED_TEXT = "Unregistered error with Zorva. Please report.";

// First part of every box that stops start-up; the two sound rows replace it with their own
// heading.
const std::string NO_START = "Unable to start Zorva.";

// One expected box: the status given to ReportError, the title and text it must show, and the
// heading above them.
struct BoxCase {
    int code;
    std::string title;
    std::string text;
    std::string heading = NO_START;  // what the box says happens next
};

// Each row is one instantiation of ErrorBoxTest, so a status is checked only if it has a row here;
// the sound rows set heading, the rest keep NO_START.
const BoxCase BOX_CASES[] = {
    {1, "Error: INITCLASS_FAILED (Cannot Initialize Window Class)", TEXT_W},
    {3, "Error: INITWINTEMP_FAILED (Cannot Initialize Temp Window)", TEXT_W},
    {5, "Error: INITWINREAL_FAILED (Cannot Initialize Main Window)", TEXT_W},
    {7, "Error: SHOWWIN_FAILED (Unable to show Main Window)", TEXT_W},
    {9, "Error: DDSTART_FAILED (Unable to start DirectX)", TEXT_D},
    {11, "Error: DDSETLEVEL_FAILED (Unable to set DirectX Cooperative Level)", TEXT_D},
    {13, "Error: SETMODE_FAILED (Unable to set screen mode)", TEXT_D},
    {15, "Error: FRONTSURFACE_FAILED (Unable to create primary surface)", TEXT_D},
    {17, "Error: BACKSURFACE_FAILED (Unable to create secondary surface)", TEXT_D},
    {2, "Error: UNREGISTERED", UNREGISTERED_TEXT},
    {19, "Error: UNREGISTERED", UNREGISTERED_TEXT},
    {20, "Error: UNREGISTERED", UNREGISTERED_TEXT},
    {34, "Error: UNREGISTERED", UNREGISTERED_TEXT},
    {-7, "Error: UNREGISTERED", UNREGISTERED_TEXT},
    // The game goes on without sound after these two: the box says so, not that it cannot start.
    {23, "Error: SOUNDINIT_FAILED (Unable to initialize Direct Sound)",
     "Zorva unable to initialize sound. Is sound card installed and working?",
     "Zorva will run without sound: the sound device could not be opened."},
    {24, "Error: SOUNDCOOP_FAILED (Unable to set Direct Sound Cooperative Level",
     "Zorva unable to set Direct Sound cooperative level. Is sound card installed and working?",
     "Zorva will run without sound: the sound device could not be set up."},
    {32, "Error: SOUNDPARAM_FAIL (Direct Sound needs Priority Level",
     "DirectX, via Zorva, is using an invalid priority level. Make sure you are using DirectX 3.1, 7 or 8.1. "
     "Close any open applications. Try restarting system. If you are using a large or high quality sound file, "
     "try reducing it."},
    {33, "Error: IMAGEUSE_FAILED (Image used incorrectly)",
     "Purpose of image on load does not match its use. Images loaded with DRAW_ALPHA must be drawn with "
     "DrawAlpha. Images loaded with DRAW_MASKED must be drawn with DrawMasked. Etc."},
};

class ErrorBoxTest : public testing::TestWithParam<BoxCase> {};

// The box text is heading, blank line, title, blank line, text. The log gets "Zorva " plus the
// title and a newline as the message with an empty extra; DebugLog writes the message, two spaces
// and then the extra, hence the trailing "\n  ".
TEST_P(ErrorBoxTest, ShowsTitleAndTextAndLogsTheTitle) {
    const BoxCase& c = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    Zorva.ReportError(c.code);
    // ReportError records the code in status as well as showing the box.
    EXPECT_EQ(Zorva.status, c.code);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].caption, "Zorva");
    EXPECT_EQ(backend.MessageBoxes()[0].text, c.heading + "\n\n" + c.title + "\n\n" + c.text);
    EXPECT_EQ(harness::DebugLogText(), "Zorva " + c.title + "\n  ");
}

INSTANTIATE_TEST_SUITE_P(Statuses, ErrorBoxTest, testing::ValuesIn(BOX_CASES));

// A freshly constructed engine was never initialized, so ShowError picks the NO_INIT box, whose
// text explains how to start the engine instead of naming a failure.
TEST(ErrorBox, NoInitExplainsHowToStart) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    Zorva.ShowError();
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].text,
              "Unable to start Zorva.\n\nError: NO_INIT (User did not initialize Zorva)\n\nYou must start Zorva by "
              "calling:\n  Zorva.Initialize (fullscreen, xres, yres)\n\nfrom the initialize() function. See "
              "documentation for starting Zorva.");
}

// Trace: Write("first", "") writes "first", two spaces and nothing; Write("second\n", "extra")
// writes "second\n", two spaces and "extra"; no newline is added, so the entries run together.
TEST(DebugLog, WriteRunsOnWithoutATrailingNewline) {
    harness::FreshEngine();
    debugLog.Write("first", "");
    debugLog.Write("second\n", "extra");
    EXPECT_EQ(harness::DebugLogText(), "first  second\n  extra");
}

// Opening a path inside a missing directory leaves the log closed and later writes are dropped;
// reopening debug.txt afterwards makes the log that DebugLogText reads work again.
TEST(DebugLog, UnopenableLogSkipsWrites) {
    harness::FreshEngine();
    debugLog.Open("no-such-directory/debug.txt");
    EXPECT_FALSE(debugLog.IsOpen());
    debugLog.Write("lost\n", "");  // must not crash
    debugLog.Open("debug.txt");
    EXPECT_TRUE(debugLog.IsOpen());
}

}  // namespace
