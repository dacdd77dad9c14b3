// The frame gate: a frame runs only when 34 ms or more have passed since the last, also
// across the wrap of the millisecond clock (signed after 24.8 days, unsigned after 49.7).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/flow/game.h"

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

}  // namespace
