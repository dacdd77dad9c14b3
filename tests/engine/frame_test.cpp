// The entry point and main loop: the start-up box, the ending after a failed display,
// the quit message, and the window procedure's close path.
#include <gtest/gtest.h>

#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

// RunProgram's first argument ends up in Zorva.instance and its result is the quit code. The quit
// posted during frame 3 stops the loop before frame 4, and the char queued after it is never
// handled, so charCount stays 0.
TEST(MainLoop, QueuedQuitEndsTheLoopBeforeAnyFurtherFrame) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    int frames = 0;
    harness::onInitialize = [] { Zorva.Initialize(0, 1024, 768); };
    harness::onRunFrame = [&] {
        ++frames;
        if (frames == 3) {
            backend.PostQuit(5);
            backend.Inject({platform::MSG_CHAR, 'x', 0});  // behind the quit: never handled
        }
    };
    EXPECT_EQ(RunProgram(7, 1), 5);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Zorva.instance, 7u);
    EXPECT_EQ(Zorva.charCount, 0);
    EXPECT_EQ(Zorva.backSurface, nullptr) << "CleanUp ran";
}

// The key-down injected in frame 1 is handled before frame 2 reads IsKeyDown(65); the close
// injected in frame 2 ends the loop with 0 and leaves no foreground window.
TEST(MainLoop, MessagesAreHandledBeforeTheNextFrame) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    std::vector<int> keysSeen;
    harness::onInitialize = [] { Zorva.Initialize(0, 1024, 768); };
    harness::onRunFrame = [&] {
        keysSeen.push_back(Zorva.IsKeyDown(65));
        if (keysSeen.size() == 1) backend.Inject({platform::MSG_KEYDOWN, 65, 0});
        if (keysSeen.size() == 2) backend.Inject({platform::MSG_CLOSE, 0, 0});
    };
    EXPECT_EQ(RunProgram(0, 1), 0) << "closing the window posts quit with 0";
    EXPECT_EQ(keysSeen, (std::vector<int>{0, 1}));
    EXPECT_EQ(backend.ForegroundWindow(), 0u);
}

// With display start-up made to fail, Initialize shows the DDSTART_FAILED box once and RunProgram
// returns non-zero without running a single frame.
TEST(MainLoop, FailedDisplayShowsOneBoxAndEndsWithoutFrames) {
    platform::HeadlessConfig config;
    config.failStatus = DDSTART_FAILED;
    platform::HeadlessPlatform& backend = harness::FreshEngine(config);
    int frames = 0;
    harness::onInitialize = [] { Zorva.Initialize(0, 1024, 768); };
    harness::onRunFrame = [&] { ++frames; };
    EXPECT_NE(RunProgram(0, 1), 0);
    EXPECT_EQ(frames, 0);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_NE(backend.MessageBoxes()[0].text.find("DDSTART_FAILED"), std::string::npos);
}

// With no onInitialize, Initialize is never called: the NO_INIT box appears once, yet frames still
// run until the quit posted in frame 2.
TEST(MainLoop, NeverInitializedShowsNoInitAndRunsOn) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    int frames = 0;
    harness::onRunFrame = [&] {
        if (++frames == 2) backend.PostQuit(0);
    };
    EXPECT_EQ(RunProgram(0, 1), 0);
    EXPECT_EQ(frames, 2);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_NE(backend.MessageBoxes()[0].text.find("NO_INIT"), std::string::npos);
}

// A sound failure still lets Initialize return true. Status holds the failure code, sound is not
// ready, one box appears, and the log still says initialization finished.
TEST(MainLoop, SoundFailureShowsItsBoxOnceAndFramesRun) {
    for (int failure : {SOUNDINIT_FAILED, SOUNDCOOP_FAILED}) {
        platform::HeadlessConfig config;
        config.failStatus = failure;
        platform::HeadlessPlatform& backend = harness::FreshEngine(config);
        int frames = 0;
        harness::onInitialize = [] { EXPECT_TRUE(Zorva.Initialize(0, 1024, 768)); };
        harness::onRunFrame = [&] {
            if (++frames == 3) backend.PostQuit(0);
        };
        EXPECT_EQ(RunProgram(0, 1), 0);
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(Zorva.status, failure);
        EXPECT_FALSE(Zorva.sound.ready);
        ASSERT_EQ(backend.MessageBoxes().size(), 1u);
        EXPECT_NE(harness::DebugLogText().find("Initialization finished OK"), std::string::npos);
    }
}

// When sound starts, status stays INIT_DONE after Initialize.
TEST(MainLoop, SuccessfulSoundStageKeepsInitDone) {
    harness::FreshEngine();
    EXPECT_TRUE(Zorva.Initialize(0, 1024, 768));
    EXPECT_EQ(Zorva.status, INIT_DONE);
    EXPECT_TRUE(Zorva.sound.ready);
}

}  // namespace
