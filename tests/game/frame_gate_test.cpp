// The frame gate: a frame runs only when 34 ms or more have passed since the last, also
// across the wrap of the millisecond clock (signed after 24.8 days, unsigned after 49.7).
// A menu frame through run_frame: the music goes on without restarting, and a back surface
// that cannot be locked skips only the drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/platform/mixer.h"
#include "engine/winDX.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "tests/game/fresh_engine.h"

namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

struct GateCase {
    int32_t last;
    int32_t now;
    bool open;
};

class FrameGateTest : public testing::TestWithParam<GateCase> {};

TEST_P(FrameGateTest, OpensAtThirtyFourMilliseconds) {
    const GateCase& c = GetParam();
    EXPECT_EQ(FrameGateOpen(c.now, c.last), c.open) << c.last << " -> " << c.now;
}

INSTANTIATE_TEST_SUITE_P(Gate, FrameGateTest,
                         testing::Values(GateCase{0, 0, false}, GateCase{0, 33, false}, GateCase{0, 34, true},
                                         GateCase{1000, 1033, false}, GateCase{1000, 1034, true},
                                         GateCase{0, 100000, true},
                                         // 24.8 days: the clock passes the largest signed reading.
                                         GateCase{MAX - 10, MIN + 22, false},
                                         GateCase{MAX - 10, MIN + 23, true}, GateCase{MAX, MIN + 33, true},
                                         GateCase{MAX - 40, MAX, true},
                                         // 49.7 days: the unsigned clock itself wraps to zero.
                                         GateCase{-10, 22, false}, GateCase{-10, 24, true}));

class MenuFrameTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        backend().SetClock(1000);
        initialize();
        ASSERT_EQ(Zorva.status, INIT_DONE);
        ASSERT_GT(menu_music.frames, 0);
    }

    static platform::HeadlessPlatform& backend() { return platform::HeadlessBackend(); }

    // One frame: the gate opens, then the device plays 20 ms of sound.
    void Frame() {
        backend().AdvanceClock(34);
        run_frame();
        std::vector<int16_t> out(2 * 960);
        ASSERT_TRUE(backend().PullAudio(out.data(), 960));
    }

    uint32_t MusicPosition() {
        uint32_t position = 0;
        EXPECT_GE(menu_music.bufferIndex, 0);
        if (menu_music.bufferIndex < 0) return 0;
        platform::ProcessMixer().GetCurrentPosition(Zorva.sound.buffers[menu_music.bufferIndex], &position);
        return position;
    }
};

TEST_F(MenuFrameTest, TheMusicGoesOnEveryFrameWithoutRestarting) {
    uint32_t last = 0;
    for (int frame = 0; frame < 8; ++frame) {
        Frame();
        uint32_t position = MusicPosition();
        EXPECT_GT(position, last) << "frame " << frame;
        last = position;
    }
    EXPECT_EQ(backend().Presents(), 8);
}

TEST_F(MenuFrameTest, AFailedLockSkipsTheDrawingOnlyMusicEscapeAndPresentingGoOn) {
    menu.SetScreen(MENU_INTRO);
    Zorva.OnMouseMove(100 | 100 << 16);
    Frame();
    const std::vector<uint16_t> drawn = backend().LastFrame();
    const uint32_t before = MusicPosition();
    const int presents = backend().Presents();

    Zorva.OnMouseMove(600 | 400 << 16);  // the crosshair would be drawn elsewhere
    Zorva.OnChar(27);
    backend().FailNextLocks(1);
    Frame();
    EXPECT_EQ(backend().Presents(), presents + 1) << "the frame is presented";
    EXPECT_EQ(backend().LastFrame(), drawn) << "nothing was drawn";
    EXPECT_GT(MusicPosition(), before) << "the music went on";
    EXPECT_EQ(menu.GetScreen(), MENU_TITLE) << "Escape went back to the title";

    Frame();
    EXPECT_NE(backend().LastFrame(), drawn) << "the next frame draws again";
}

}  // namespace
