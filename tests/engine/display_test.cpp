// Start-up stages on the headless backend: the status each failing stage leaves, the log
// of a windowed start, back-surface geometry, presenting and lost surfaces.
#include <gtest/gtest.h>

#include "engine/pixelformat.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

class FailingStageTest : public testing::TestWithParam<int> {};

// Each failing stage must make Initialize return false, set status to that stage's code, and leave
// no front or back surface, no display flag, no foreground window, and no "finished OK" line in
// the debug log.
TEST_P(FailingStageTest, StopsWithItsStatusAndLeavesNothingHalfMade) {
    platform::HeadlessConfig config;
    // The headless backend fails the start-up stage matching this status code, so status after
    // Initialize can be compared with the parameter.
    config.failStatus = GetParam();
    // FreshEngine hands back the backend so the test can ask it afterwards which window is in
    // front.
    platform::HeadlessPlatform& backend = harness::FreshEngine(config);
    EXPECT_FALSE(Zorva.Initialize(0, 1024, 768));
    EXPECT_EQ(Zorva.status, GetParam());
    EXPECT_EQ(Zorva.frontSurface, nullptr);
    EXPECT_EQ(Zorva.backSurface, nullptr);
    EXPECT_FALSE(Zorva.displayCreated);
    EXPECT_EQ(backend.ForegroundWindow(), 0u) << "no window is left on screen";
    EXPECT_EQ(harness::DebugLogText().find("Initialization finished OK"), std::string::npos);
}

// Only stages reached with a first Initialize argument of 0 are listed here; SETMODE_FAILED needs
// the argument 1 and is tested on its own below.
INSTANTIATE_TEST_SUITE_P(Stages, FailingStageTest,
                         testing::Values(INITCLASS_FAILED, INITWINTEMP_FAILED, INITWINREAL_FAILED, SHOWWIN_FAILED,
                                         DDSTART_FAILED, DDSETLEVEL_FAILED, FRONTSURFACE_FAILED,
                                         BACKSURFACE_FAILED));

TEST(Startup, FullscreenModeFailureStopsAtSetMode) {
    platform::HeadlessConfig config;
    config.failStatus = SETMODE_FAILED;
    harness::FreshEngine(config);
    EXPECT_FALSE(Zorva.Initialize(1, 1024, 768));
    EXPECT_EQ(Zorva.status, SETMODE_FAILED);
    EXPECT_EQ(Zorva.frontSurface, nullptr);
}

// With the fullscreen primary surface failing, the log holds only the start line and the
// CreateSurface error line, each followed by the two-space indent, and never the "finished OK"
// line.
TEST(Startup, FullscreenPrimaryFailureLogsItsResultCodeAndRetries) {
    platform::HeadlessConfig config;
    config.failStatus = FRONTSURFACE_FAILED;
    harness::FreshEngine(config);
    EXPECT_FALSE(Zorva.Initialize(1, 1024, 768));
    EXPECT_EQ(Zorva.status, FRONTSURFACE_FAILED);
    EXPECT_EQ(harness::DebugLogText(),
              "WindowsDX: Initialization started.\n  <WinDX::CreateSurface> Out Of Video Memory\n  ");
}

// A desktop of another depth than the backend's default is refused with BPP_FAILED before a window
// handle is stored, so window stays 0.
TEST(Startup, DesktopOfOtherDepthFailsBeforeAnyWindow) {
    platform::HeadlessConfig config;
    config.desktopDepth = 32;
    platform::HeadlessPlatform& backend = harness::FreshEngine(config);
    EXPECT_FALSE(Zorva.Initialize(0, 1024, 768));
    EXPECT_EQ(Zorva.status, BPP_FAILED);
    EXPECT_EQ(Zorva.window, 0u);
    EXPECT_EQ(backend.ForegroundWindow(), 0u);
}

// A 1024 x 768 request cannot fit an 800 x 600 desktop, so Initialize stops with REQSIZE_FAILED
// and stores no window.
TEST(Startup, WindowLargerThanTheDesktopIsRefused) {
    platform::HeadlessConfig config;
    config.desktopWidth = 800;
    config.desktopHeight = 600;
    harness::FreshEngine(config);
    EXPECT_FALSE(Zorva.Initialize(0, 1024, 768));
    EXPECT_EQ(Zorva.status, REQSIZE_FAILED);
    EXPECT_EQ(Zorva.window, 0u);
}

// Width -1 and height 0 are both below one, so each takes the desktop value: 1280 x 900 gives
// clipRight 1279 and clipBottom 899, the last valid column and row.
TEST(Startup, SizesBelowOneTakeTheDesktopSize) {
    platform::HeadlessConfig config;
    config.desktopWidth = 1280;
    config.desktopHeight = 900;
    harness::FreshEngine(config);
    EXPECT_TRUE(Zorva.Initialize(0, -1, 0));
    EXPECT_EQ(Zorva.clipRight, 1279);
    EXPECT_EQ(Zorva.clipBottom, 899);
    EXPECT_EQ(Zorva.height, 900);
}

TEST(Startup, WindowedStartLogsExactlyTheStagesAndIsCentred) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    EXPECT_TRUE(Zorva.Initialize(0, 1024, 768));
    EXPECT_EQ(Zorva.status, INIT_DONE);
    // A windowed start logs both buffers in video memory and a back buffer that is not a flip
    // buffer; every line after the first is indented by two spaces, so the text ends with a bare
    // indent.
    EXPECT_EQ(harness::DebugLogText(),
              "WindowsDX: Initialization started.\n"
              "  WinDX:: Front Buffer is in video memory.\n"
              "  WinDX:: Back Buffer is in video memory.\n"
              "  WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n"
              "  WindowsDX: Initialization finished OK.\n"
              "  ");
    platform::Rect client = backend.ClientRect(Zorva.window);
    EXPECT_EQ(client.right - client.left, 1024);
    EXPECT_EQ(client.bottom - client.top, 768);
    // The outer window, 1,032 x 799 with the backend's decorations, sits in the middle of
    // the 1,920 x 1,080 desktop: left 960 - 516, top 540 - 399; the client area starts
    // inside the 4-pixel border and the 27-pixel caption.
    EXPECT_EQ(Zorva.clientOriginX, 444 + 4);
    EXPECT_EQ(Zorva.clientOriginY, 141 + 27);
    EXPECT_EQ(Zorva.clientRect.right - Zorva.clientRect.left, 1024);
    EXPECT_EQ(Zorva.active, 1);
    // With the default pitch a row holds exactly 1024 pixels, and 2 bytes per pixel give 1024 x
    // 768 x 2 = 1,572,864 bytes.
    EXPECT_EQ(Zorva.rowLength, 1024);
    EXPECT_EQ(Zorva.backSurfaceBytes, 1024 * 768 * 2);
    // Index 768 is one past the last row, so the row table holds the end offset 768 x 1024 =
    // 786,432.
    EXPECT_EQ(Zorva.rowStart[768], 768 * 1024);
    EXPECT_EQ(Zorva.clipRight, 1023);
    EXPECT_EQ(Zorva.charCount, 0);
}

// A 2080-byte pitch at 2 bytes per pixel gives rows of 1040 pixels, so every row offset and the
// surface size follow 1040, while clipping still follows the requested width of 1024.
TEST(Display, WidePitchGivesLongerRowsButTheSameClip) {
    platform::HeadlessConfig config;
    config.backPitch = 2080;
    harness::FreshEngine(config);
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    EXPECT_EQ(Zorva.pitch, 2080);
    EXPECT_EQ(Zorva.rowLength, 1040);
    EXPECT_EQ(Zorva.rowStart[1], 1040);
    EXPECT_EQ(Zorva.rowStart[768], 768 * 1040);
    EXPECT_EQ(Zorva.backSurfaceBytes, 1040 * 768 * 2);
    EXPECT_EQ(Zorva.clipRight, 1023);
}

TEST(Display, PixelFormatIsReadFromTheBackSurface) {
    // Each pass builds a fresh engine: 5-5-5 gives red mask 0x7C00 with shift 10 and a 5-bit
    // green, 5-6-5 gives 0xF800 with shift 11 and a 6-bit green; blue is the low 5 bits in both.
    for (bool format555 : {false, true}) {
        platform::HeadlessConfig config;
        config.format555 = format555;
        harness::FreshEngine(config);
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        EXPECT_EQ(pixelFormat.redMask, format555 ? 0x7C00 : 0xF800);
        EXPECT_EQ(pixelFormat.redShift, format555 ? 10 : 11);
        EXPECT_EQ(pixelFormat.greenWidth, format555 ? 5 : 6);
        EXPECT_EQ(pixelFormat.blueShift, 0);
        EXPECT_EQ(pixelFormat.blueWidth, 5);
    }
}

TEST(Display, PresentsOnlyWhileActiveAndInFront) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    // ViewUpdate returns 1 whether or not anything is presented, so the backend's present count is
    // what shows the frame reached the screen.
    EXPECT_EQ(Zorva.ViewUpdate(), 1);
    EXPECT_EQ(backend.Presents(), 1);
    Zorva.WindowProcedure({platform::MSG_KILLFOCUS, 0, 0});
    EXPECT_EQ(Zorva.active, 0);
    EXPECT_EQ(Zorva.ViewUpdate(), 1);
    EXPECT_EQ(backend.Presents(), 1) << "nothing reaches the screen while inactive";
    Zorva.WindowProcedure({platform::MSG_SETFOCUS, 0, 0});  // presents once by itself
    EXPECT_EQ(Zorva.active, 1);
    EXPECT_EQ(backend.Presents(), 2);
    // An ACTIVATEAPP message with a zero first parameter clears active.
    Zorva.WindowProcedure({platform::MSG_ACTIVATEAPP, 0, 0});
    EXPECT_EQ(Zorva.active, 0);
}

TEST(Display, MoveUpdatesTheClientOrigin) {
    harness::FreshEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    // The packed point's second half is 65535, which must come back as 65535 and not as -1.
    Zorva.WindowProcedure({platform::MSG_MOVE, 0, platform::PackPoint(300, 65535)});
    EXPECT_EQ(Zorva.clientOriginX, 300);
    EXPECT_EQ(Zorva.clientOriginY, 65535) << "both halves are unsigned";
}

TEST(Display, LostSurfaceIsReportedAndRestored) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    // After both surfaces are lost, one ViewUpdate shows one message box with an empty caption and
    // restores both surfaces; the next ViewUpdate finds nothing lost and adds no box.
    backend.LoseSurfaces();
    EXPECT_EQ(Zorva.ViewUpdate(), 1);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].text, "<WinDX::ViewUpdate> Error: Surface Lost");
    EXPECT_EQ(backend.MessageBoxes()[0].caption, "");
    EXPECT_FALSE(Zorva.frontSurface->IsLost());
    EXPECT_FALSE(Zorva.backSurface->IsLost());
    EXPECT_EQ(Zorva.ViewUpdate(), 1);
    EXPECT_EQ(backend.MessageBoxes().size(), 1u);
}

// In fullscreen the back buffer is a flip buffer, and a lost front surface is restored during the
// flip without any message box.
TEST(Display, FullscreenFlipRestoresALostFrontSilently) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    ASSERT_TRUE(Zorva.Initialize(1, 1024, 768));
    EXPECT_NE(harness::DebugLogText().find("WinDX:: Back Buffer is a valid flip (back) buffer.\n"),
              std::string::npos);
    backend.LoseSurfaces();
    EXPECT_EQ(Zorva.ViewUpdate(), 1);
    EXPECT_TRUE(backend.MessageBoxes().empty());
    EXPECT_FALSE(Zorva.frontSurface->IsLost());
}

TEST(Display, FailedLockReportsLockFailed) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    // Only the next lock fails: the first LockBackBuffer sets LOCK_FAILED and shows one box, and
    // the second succeeds with a pixel pointer and can be unlocked.
    backend.FailNextLocks(1);
    EXPECT_FALSE(Zorva.LockBackBuffer());
    EXPECT_EQ(Zorva.status, LOCK_FAILED);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_NE(backend.MessageBoxes()[0].text.find("Error: UNREGISTERED"), std::string::npos);
    EXPECT_TRUE(Zorva.LockBackBuffer());
    EXPECT_NE(Zorva.pixels, nullptr);
    EXPECT_EQ(Zorva.UnlockBackBuffer(), 1);
}

// CleanUp releases both surfaces and clears displayCreated, and a second call on the emptied
// engine still returns true.
TEST(Display, CleanUpReleasesEverythingAndMayRunTwice) {
    harness::FreshEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    EXPECT_TRUE(Zorva.CleanUp());
    EXPECT_EQ(Zorva.backSurface, nullptr);
    EXPECT_EQ(Zorva.frontSurface, nullptr);
    EXPECT_FALSE(Zorva.displayCreated);
    EXPECT_TRUE(Zorva.CleanUp());
}

}  // namespace
