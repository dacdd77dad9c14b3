// Recordings of play: every input message the real backend hands the engine becomes a line
// that the headless backend's script reader turns back into the very same message, at the
// same frame; messages that are not input are left out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/platform/pad.h"
#include "engine/platform/sdl/recorder.h"
#include "tests/engine/harness.h"

namespace {

using platform::Message;
using platform::PackPoint;

struct RecordedCase {
    const char* name;
    Message message;
};

// lparam of button messages carries the click position in the real backend; the engine reads
// only the button, so the replay carries none and the comparison leaves it out.
bool SameInput(const Message& a, const Message& b) {
    const bool button = a.type >= platform::MSG_LBUTTONDOWN && a.type <= platform::MSG_MBUTTONUP;
    return a.type == b.type && a.wparam == b.wparam && (button || a.lparam == b.lparam);
}

class RecordingRoundTrip : public testing::TestWithParam<RecordedCase> {};

TEST_P(RecordingRoundTrip, TheHeadlessScriptDeliversTheSameMessageAtTheSameFrame) {
    const Message original = GetParam().message;
    const std::string line = platform::sdl::RecordedLine(7, original);
    ASSERT_FALSE(line.empty());

    platform::HeadlessPlatform& backend = harness::FreshEngine();
    std::string error;
    ASSERT_TRUE(backend.LoadScript(line + "\n", &error)) << error << ": " << line;
    std::vector<Message> delivered;
    Message message;
    // Nothing before frame 7 has been presented.
    EXPECT_FALSE(backend.PeekNextMessage(&message)) << line;
    for (int frame = 0; frame < 7; ++frame) backend.FrameDone(nullptr);
    while (backend.PeekNextMessage(&message)) delivered.push_back(message);
    ASSERT_EQ(delivered.size(), 1u) << line;  // a key press brings no character of its own
    EXPECT_TRUE(SameInput(delivered[0], original)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RecordingRoundTrip,
    testing::Values(RecordedCase{"KeyDownW", {platform::MSG_KEYDOWN, 'W', 0}},
                    RecordedCase{"KeyDownEscape", {platform::MSG_KEYDOWN, 27, 0}},
                    RecordedCase{"KeyUpSpace", {platform::MSG_KEYUP, 32, 0}},
                    RecordedCase{"CharLatin1", {platform::MSG_CHAR, 0xE9, 0}},
                    RecordedCase{"CharEscape", {platform::MSG_CHAR, 27, 0}},
                    RecordedCase{"Mouse", {platform::MSG_MOUSEMOVE, 0, PackPoint(1023, 767)}},
                    RecordedCase{"MouseLeftOfThePicture", {platform::MSG_MOUSEMOVE, 0, PackPoint(-5, -300)}},
                    RecordedCase{"LeftDown", {platform::MSG_LBUTTONDOWN, 0, PackPoint(10, 20)}},
                    RecordedCase{"LeftUp", {platform::MSG_LBUTTONUP, 0, 0}},
                    RecordedCase{"RightDown", {platform::MSG_RBUTTONDOWN, 0, 0}},
                    RecordedCase{"RightUp", {platform::MSG_RBUTTONUP, 0, 0}},
                    RecordedCase{"MiddleDown", {platform::MSG_MBUTTONDOWN, 0, 0}},
                    RecordedCase{"MiddleUp", {platform::MSG_MBUTTONUP, 0, 0}},
                    RecordedCase{"Close", {platform::MSG_CLOSE, 0, 0}},
                    RecordedCase{"PadConnect", {platform::MSG_PAD_CONNECT, 0, 0}},
                    RecordedCase{"PadDisconnect", {platform::MSG_PAD_DISCONNECT, 0, 0}},
                    RecordedCase{"PadButtonDown", {platform::MSG_PAD_BUTTON, platform::PAD_DPRIGHT, 1}},
                    RecordedCase{"PadButtonUp", {platform::MSG_PAD_BUTTON, platform::PAD_A, 0}},
                    RecordedCase{"PadAxisLowest",
                                 {platform::MSG_PAD_AXIS, platform::PAD_LEFTY, platform::PackAxis(-32768)}},
                    RecordedCase{
                        "PadAxisHighest",
                        {platform::MSG_PAD_AXIS, platform::PAD_RIGHTTRIGGER, platform::PackAxis(32767)}}),
    [](const testing::TestParamInfo<RecordedCase>& info) { return std::string(info.param.name); });

TEST(Recording, MessagesThatAreNotInputAreLeftOut) {
    for (platform::MessageType type :
         {platform::MSG_QUIT, platform::MSG_SETFOCUS, platform::MSG_KILLFOCUS, platform::MSG_ACTIVATEAPP,
          platform::MSG_MOVE, platform::MSG_PAINT, platform::MSG_DESTROY})
        EXPECT_EQ(platform::sdl::RecordedLine(3, Message{type, 1, 2}), "") << type;
    // A pad control the game does not know is no line either.
    EXPECT_EQ(
        platform::sdl::RecordedLine(3, Message{platform::MSG_PAD_BUTTON, platform::PAD_BUTTON_COUNT, 1}), "");
    EXPECT_EQ(platform::sdl::RecordedLine(3, Message{platform::MSG_PAD_AXIS, platform::PAD_AXIS_COUNT, 1}),
              "");
}

// The recorder writes each line as it comes (a session that crashes keeps its input).
TEST(Recording, TheRecorderWritesEachInputLineAtOnce) {
    const std::string path = "recording.script";
    platform::sdl::InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    recorder.Record(0, Message{platform::MSG_KEYDOWN, 'D', 0});
    recorder.Record(0, Message{platform::MSG_SETFOCUS, 0, 0});
    recorder.Record(12, Message{platform::MSG_CHAR, 'd', 0});
    const std::string text = harness::ReadFile(path);
    EXPECT_NE(text.find("\n0 key down 68 nochar\n12 char 100\n"), std::string::npos) << text;
    recorder.Close();
    std::remove(path.c_str());
    EXPECT_FALSE(recorder.Open("no-such-folder/recording.script"));
}

}  // namespace
