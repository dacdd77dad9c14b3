// The input script reader shared by the headless backend and the SDL test driver: what each
// kind of line means, and the lines it refuses.
#include "engine/platform/input_script.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/pad.h"

namespace {

using platform::ScriptLine;
using platform::ScriptParse;

// Parses one line and fails the current test, naming the text, unless the parser reports an event;
// the line is returned either way, so later expectations still run against whatever it holds.
ScriptLine Parsed(const std::string& text) {
    ScriptLine line;
    EXPECT_EQ(platform::ParseScriptLine(text, &line), ScriptParse::EVENT) << text;
    return line;
}

TEST(InputScript, EachKindOfLineCarriesItsValues) {
    // A key line without "nochar" is marked typed; the code is the last token and must be at most
    // 255, as "2 key down 256" among the refused lines shows.
    ScriptLine key = Parsed("12 key down 87");
    EXPECT_EQ(key.frame, 12);
    EXPECT_EQ(key.kind, ScriptLine::KEY);
    EXPECT_TRUE(key.down);
    EXPECT_TRUE(key.typed);
    EXPECT_EQ(key.code, 87u);

    // The trailing "nochar" clears typed but leaves down set, so a script can press a key that
    // produces no character.
    ScriptLine quiet = Parsed("3 key down 68 nochar");
    EXPECT_TRUE(quiet.down);
    EXPECT_FALSE(quiet.typed);
    ScriptLine up = Parsed("4 key up 255");
    EXPECT_FALSE(up.down);
    EXPECT_EQ(up.code, 255u);

    // char takes a code up to 255, like key: 233 parses here and 256 is refused below.
    ScriptLine character = Parsed("0 char 233");
    EXPECT_EQ(character.kind, ScriptLine::CHAR);
    EXPECT_EQ(character.code, 233u);

    // Leading spaces and a trailing carriage return are tolerated, so indented lines and CRLF
    // endings parse; mouse coordinates are signed, so -5 is kept as it is.
    ScriptLine mouse = Parsed("  9 mouse -5 700\r");
    EXPECT_EQ(mouse.kind, ScriptLine::MOUSE);
    EXPECT_EQ(mouse.x, -5);
    EXPECT_EQ(mouse.y, 700);

    // Button lines give the button name first and the direction second; "up" clears down.
    ScriptLine button = Parsed("5 button middle up");
    EXPECT_EQ(button.kind, ScriptLine::BUTTON);
    EXPECT_EQ(button.button, ScriptLine::MIDDLE);
    EXPECT_FALSE(button.down);
    EXPECT_EQ(Parsed("5 button right down").button, ScriptLine::RIGHT);

    EXPECT_EQ(Parsed("40 close").kind, ScriptLine::CLOSE);
    // Clock amounts are unsigned 32-bit: 4294967295 is the largest accepted, while 4294967296 and
    // -1 are refused below.
    ScriptLine hold = Parsed("7 clock hold 5000");
    EXPECT_EQ(hold.kind, ScriptLine::CLOCK_HOLD);
    EXPECT_EQ(hold.amount, 5000u);
    ScriptLine jump = Parsed("7 clock jump 4294967295");
    EXPECT_EQ(jump.kind, ScriptLine::CLOCK_JUMP);
    EXPECT_EQ(jump.amount, 4294967295u);
    EXPECT_EQ(Parsed("8 lose surfaces").kind, ScriptLine::LOSE_SURFACES);

    EXPECT_EQ(Parsed("0 pad connect").kind, ScriptLine::PAD_CONNECT);
    EXPECT_EQ(Parsed("9 pad disconnect").kind, ScriptLine::PAD_DISCONNECT);
    // Pad button and axis names are stored in code as their index in the pad enums.
    ScriptLine pressed = Parsed("3 pad button rightshoulder down");
    EXPECT_EQ(pressed.kind, ScriptLine::PAD_BUTTON);
    EXPECT_EQ(pressed.code, static_cast<uint32_t>(platform::PAD_RIGHTSHOULDER));
    EXPECT_TRUE(pressed.down);
    EXPECT_FALSE(Parsed("3 pad button dpleft up").down);
    // Axis values are carried in x and span the signed 16-bit range, -32768 through 32767; one
    // past either end is refused below.
    ScriptLine axis = Parsed("4 pad axis lefttrigger -32768");
    EXPECT_EQ(axis.kind, ScriptLine::PAD_AXIS);
    EXPECT_EQ(axis.code, static_cast<uint32_t>(platform::PAD_LEFTTRIGGER));
    EXPECT_EQ(axis.x, -32768);
    EXPECT_EQ(Parsed("4 pad axis righty 32767").x, 32767);
    // Every control by its own name.
    for (int i = 0; i < platform::PAD_BUTTON_COUNT; ++i)
        EXPECT_EQ(Parsed(std::string("1 pad button ") + platform::PAD_BUTTON_NAMES[i] + " down").code,
                  static_cast<uint32_t>(i));
    // Together with the loop above, every name in the pad name tables must parse back to its own
    // index, so each table must stay in the same order as its enum.
    for (int i = 0; i < platform::PAD_AXIS_COUNT; ++i)
        EXPECT_EQ(Parsed(std::string("1 pad axis ") + platform::PAD_AXIS_NAMES[i] + " 0").code,
                  static_cast<uint32_t>(i));
}

TEST(InputScript, CommentsAndBlankLinesAreSkipped) {
    // frame is preset to 99 so the test can check that a comment or blank line leaves the output
    // untouched.
    ScriptLine untouched;
    untouched.frame = 99;
    // A comment may be indented, and a commented-out event still counts as a comment.
    for (const char* text : {"", "   ", "\r", "# a note", "  # 5 key down 27"}) {
        EXPECT_EQ(platform::ParseScriptLine(text, &untouched), ScriptParse::COMMENT) << '"' << text << '"';
        EXPECT_EQ(untouched.frame, 99);
    }
}

// Each text breaks one rule: a missing, negative or non-numeric frame, an unknown word, an
// out-of-range value, a missing or extra token, a name of the wrong kind (an axis name as a
// button), "guide", or a pad name in the wrong case ("A").
TEST(InputScript, MalformedLinesAreRefused) {
    for (const char* text : {"key down 27",
                             "-1 key down 27",
                             "x key down 27",
                             "2 jump high",
                             "2 key sideways 27",
                             "2 key down 256",
                             "2 key down",
                             "2 key down 27 twice",
                             "2 char 256",
                             "2 char",
                             "2 mouse 5",
                             "2 button left",
                             "2 button top down",
                             "2 button left pressed",
                             "2 clock hold -1",
                             "2 clock jump 4294967296",
                             "2 clock stop 5",
                             "2 lose",
                             "2 lose window",
                             "2 pad",
                             "2 pad plug",
                             "2 pad button a",
                             "2 pad button guide down",
                             "2 pad button A down",
                             "2 pad button a pressed",
                             "2 pad button leftx down",
                             "2 pad axis leftx",
                             "2 pad axis leftx 32768",
                             "2 pad axis lefty -32769",
                             "2 pad axis a 0",
                             "2 pad axis leftx half"}) {
        // A fresh line is used for each text, because a BAD result promises nothing about what the
        // output holds afterwards.
        ScriptLine line;
        EXPECT_EQ(platform::ParseScriptLine(text, &line), ScriptParse::BAD) << text;
    }
}

}  // namespace
