// The frame gate: a frame runs only when 34 ms or more have passed since the last.
#include <gtest/gtest.h>

#include "game/flow/game.h"

namespace {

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
                                         GateCase{5000, 4990, false}, GateCase{0, 100000, true}));

}  // namespace
