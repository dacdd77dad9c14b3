// The input script reader shared by the headless backend and the SDL test driver: what each
// kind of line means, and the lines it refuses.
#include "engine/platform/input_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ScriptLine;
using platform::ScriptParse;

ScriptLine Parsed(const std::string& text) {
    ScriptLine line;
    EXPECT_EQ(platform::ParseScriptLine(text, &line), ScriptParse::EVENT) << text;
    return line;
}

TEST(InputScript, EachKindOfLineCarriesItsValues) {
    ScriptLine key = Parsed("12 key down 87");
    EXPECT_EQ(key.frame, 12);
    EXPECT_EQ(key.kind, ScriptLine::KEY);
    EXPECT_TRUE(key.down);
    EXPECT_TRUE(key.typed);
    EXPECT_EQ(key.code, 87u);

    ScriptLine quiet = Parsed("3 key down 68 nochar");
    EXPECT_TRUE(quiet.down);
    EXPECT_FALSE(quiet.typed);
    ScriptLine up = Parsed("4 key up 255");
    EXPECT_FALSE(up.down);
    EXPECT_EQ(up.code, 255u);

    ScriptLine character = Parsed("0 char 233");
    EXPECT_EQ(character.kind, ScriptLine::CHAR);
    EXPECT_EQ(character.code, 233u);

    ScriptLine mouse = Parsed("  9 mouse -5 700\r");
    EXPECT_EQ(mouse.kind, ScriptLine::MOUSE);
    EXPECT_EQ(mouse.x, -5);
    EXPECT_EQ(mouse.y, 700);

    ScriptLine button = Parsed("5 button middle up");
    EXPECT_EQ(button.kind, ScriptLine::BUTTON);
    EXPECT_EQ(button.button, ScriptLine::MIDDLE);
    EXPECT_FALSE(button.down);
    EXPECT_EQ(Parsed("5 button right down").button, ScriptLine::RIGHT);

    EXPECT_EQ(Parsed("40 close").kind, ScriptLine::CLOSE);
    ScriptLine hold = Parsed("7 clock hold 5000");
    EXPECT_EQ(hold.kind, ScriptLine::CLOCK_HOLD);
    EXPECT_EQ(hold.amount, 5000u);
    ScriptLine jump = Parsed("7 clock jump 4294967295");
    EXPECT_EQ(jump.kind, ScriptLine::CLOCK_JUMP);
    EXPECT_EQ(jump.amount, 4294967295u);
    EXPECT_EQ(Parsed("8 lose surfaces").kind, ScriptLine::LOSE_SURFACES);
}

TEST(InputScript, CommentsAndBlankLinesAreSkipped) {
    ScriptLine untouched;
    untouched.frame = 99;
    for (const char* text : {"", "   ", "\r", "# a note", "  # 5 key down 27"}) {
        EXPECT_EQ(platform::ParseScriptLine(text, &untouched), ScriptParse::COMMENT) << '"' << text << '"';
        EXPECT_EQ(untouched.frame, 99);
    }
}

TEST(InputScript, MalformedLinesAreRefused) {
    for (const char* text :
         {"key down 27", "-1 key down 27", "x key down 27", "2 jump high", "2 key sideways 27", "2 key down 256",
          "2 key down", "2 key down 27 twice", "2 char 256", "2 char", "2 mouse 5", "2 button left",
          "2 button top down", "2 button left pressed", "2 clock hold -1", "2 clock jump 4294967296",
          "2 clock stop 5", "2 lose", "2 lose window"}) {
        ScriptLine line;
        EXPECT_EQ(platform::ParseScriptLine(text, &line), ScriptParse::BAD) << text;
    }
}

}  // namespace
