// The SDL backend's pure parts, testable without a display: key positions to virtual-key
// codes, the characters key presses type, the layer's own fullscreen keys, and where the
// game's picture sits in a window of any size with the mouse mapped back.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sdl/keymap.h"
#include "engine/platform/sdl/letterbox.h"
#include "engine/platform/sdl/x11.h"

namespace {

using namespace platform::sdl;
using platform::Message;

// --- key positions -------------------------------------------------------------------

struct KeyCase {
    SDL_Scancode code;
    bool numLock;
    uint32_t expected;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << SDL_GetScancodeName(c.code) << (c.numLock ? " with Num Lock" : "") << " -> " << c.expected;
}

class VirtualKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeys, KeyPositionGivesItsCode) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(VirtualKeyOf(c.code, c.numLock), c.expected) << SDL_GetScancodeName(c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VirtualKeys,
    testing::Values(
        // Letters and digits by position; the game's movement and menu keys among them.
        KeyCase{SDL_SCANCODE_A, false, 65}, KeyCase{SDL_SCANCODE_W, false, 87}, KeyCase{SDL_SCANCODE_S, false, 83},
        KeyCase{SDL_SCANCODE_D, false, 68}, KeyCase{SDL_SCANCODE_Z, false, 90}, KeyCase{SDL_SCANCODE_1, false, 49},
        KeyCase{SDL_SCANCODE_3, false, 51}, KeyCase{SDL_SCANCODE_9, false, 57}, KeyCase{SDL_SCANCODE_0, false, 48},
        // Editing and control keys.
        KeyCase{SDL_SCANCODE_ESCAPE, false, 27}, KeyCase{SDL_SCANCODE_SPACE, false, 32},
        KeyCase{SDL_SCANCODE_RETURN, false, 13}, KeyCase{SDL_SCANCODE_KP_ENTER, false, 13},
        KeyCase{SDL_SCANCODE_BACKSPACE, false, 8}, KeyCase{SDL_SCANCODE_TAB, false, 9},
        KeyCase{SDL_SCANCODE_LSHIFT, false, 16}, KeyCase{SDL_SCANCODE_RSHIFT, false, 16},
        KeyCase{SDL_SCANCODE_LCTRL, false, 17}, KeyCase{SDL_SCANCODE_RCTRL, false, 17},
        KeyCase{SDL_SCANCODE_LALT, false, 18}, KeyCase{SDL_SCANCODE_RALT, false, 18},
        KeyCase{SDL_SCANCODE_CAPSLOCK, false, 20}, KeyCase{SDL_SCANCODE_PAUSE, false, 19},
        KeyCase{SDL_SCANCODE_INSERT, false, 45}, KeyCase{SDL_SCANCODE_DELETE, false, 46},
        KeyCase{SDL_SCANCODE_HOME, false, 36}, KeyCase{SDL_SCANCODE_END, false, 35},
        KeyCase{SDL_SCANCODE_PAGEUP, false, 33}, KeyCase{SDL_SCANCODE_PAGEDOWN, false, 34},
        // Arrows and function keys.
        KeyCase{SDL_SCANCODE_LEFT, false, 37}, KeyCase{SDL_SCANCODE_UP, false, 38},
        KeyCase{SDL_SCANCODE_RIGHT, false, 39}, KeyCase{SDL_SCANCODE_DOWN, false, 40},
        KeyCase{SDL_SCANCODE_F1, false, 112}, KeyCase{SDL_SCANCODE_F10, false, 121},
        KeyCase{SDL_SCANCODE_F12, false, 123}, KeyCase{SDL_SCANCODE_F13, false, 124},
        KeyCase{SDL_SCANCODE_F24, false, 135},
        // Punctuation keys have codes above 127, by their US position.
        KeyCase{SDL_SCANCODE_SEMICOLON, false, 186}, KeyCase{SDL_SCANCODE_EQUALS, false, 187},
        KeyCase{SDL_SCANCODE_COMMA, false, 188}, KeyCase{SDL_SCANCODE_MINUS, false, 189},
        KeyCase{SDL_SCANCODE_PERIOD, false, 190}, KeyCase{SDL_SCANCODE_SLASH, false, 191},
        KeyCase{SDL_SCANCODE_GRAVE, false, 192}, KeyCase{SDL_SCANCODE_LEFTBRACKET, false, 219},
        KeyCase{SDL_SCANCODE_BACKSLASH, false, 220}, KeyCase{SDL_SCANCODE_RIGHTBRACKET, false, 221},
        KeyCase{SDL_SCANCODE_APOSTROPHE, false, 222}, KeyCase{SDL_SCANCODE_NONUSBACKSLASH, false, 226},
        // The keypad: digits with Num Lock, navigation without.
        KeyCase{SDL_SCANCODE_KP_0, true, 96}, KeyCase{SDL_SCANCODE_KP_1, true, 97}, KeyCase{SDL_SCANCODE_KP_5, true, 101},
        KeyCase{SDL_SCANCODE_KP_9, true, 105}, KeyCase{SDL_SCANCODE_KP_PERIOD, true, 110},
        KeyCase{SDL_SCANCODE_KP_0, false, 45}, KeyCase{SDL_SCANCODE_KP_1, false, 35}, KeyCase{SDL_SCANCODE_KP_2, false, 40},
        KeyCase{SDL_SCANCODE_KP_3, false, 34}, KeyCase{SDL_SCANCODE_KP_4, false, 37}, KeyCase{SDL_SCANCODE_KP_5, false, 12},
        KeyCase{SDL_SCANCODE_KP_6, false, 39}, KeyCase{SDL_SCANCODE_KP_7, false, 36}, KeyCase{SDL_SCANCODE_KP_8, false, 38},
        KeyCase{SDL_SCANCODE_KP_9, false, 33}, KeyCase{SDL_SCANCODE_KP_PERIOD, false, 46},
        KeyCase{SDL_SCANCODE_KP_MULTIPLY, false, 106}, KeyCase{SDL_SCANCODE_KP_PLUS, false, 107},
        KeyCase{SDL_SCANCODE_KP_MINUS, true, 109}, KeyCase{SDL_SCANCODE_KP_DIVIDE, true, 111},
        KeyCase{SDL_SCANCODE_NUMLOCKCLEAR, true, 144},
        // Keys the engine has no code for.
        KeyCase{SDL_SCANCODE_UNKNOWN, false, 0}, KeyCase{SDL_SCANCODE_MUTE, false, 0},
        KeyCase{SDL_SCANCODE_AC_BACK, false, 0}));

TEST(VirtualKeys, EveryLetterAndDigitKeyGivesItsCharacterCode) {
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const SDL_Scancode letterKeys[] = {
        SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F, SDL_SCANCODE_G,
        SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_M, SDL_SCANCODE_N,
        SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R, SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_U,
        SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X, SDL_SCANCODE_Y, SDL_SCANCODE_Z};
    for (int i = 0; i < 26; ++i) EXPECT_EQ(VirtualKeyOf(letterKeys[i], false), uint32_t(letters[i]));
    const SDL_Scancode digitKeys[] = {SDL_SCANCODE_0, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                      SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(VirtualKeyOf(digitKeys[i], false), uint32_t('0' + i));
}

// The engine indexes 256 key states with the code: no position may give more.
TEST(VirtualKeys, EveryPositionGivesACodeBelow256) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        EXPECT_LT(VirtualKeyOf(static_cast<SDL_Scancode>(code), false), 256u) << code;
        EXPECT_LT(VirtualKeyOf(static_cast<SDL_Scancode>(code), true), 256u) << code;
    }
}

// --- characters ----------------------------------------------------------------------

struct ControlCase {
    SDL_Keycode key;
    uint16_t modifiers;
    uint32_t expected;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << SDL_GetKeyName(c.key) << " mod " << c.modifiers << " -> " << c.expected;
}

class ControlCharacters : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlCharacters, KeyPressTypesItsControlCharacter) {
    const ControlCase& c = GetParam();
    EXPECT_EQ(ControlCharacterOf(c.key, c.modifiers), c.expected) << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlCharacters,
    testing::Values(ControlCase{SDLK_ESCAPE, 0, 27}, ControlCase{SDLK_ESCAPE, KMOD_LSHIFT, 27},
                    ControlCase{SDLK_RETURN, 0, 13}, ControlCase{SDLK_KP_ENTER, 0, 13},
                    ControlCase{SDLK_BACKSPACE, 0, 8}, ControlCase{SDLK_TAB, KMOD_LSHIFT, 9},
                    ControlCase{SDLK_a, KMOD_LCTRL, 1}, ControlCase{SDLK_z, KMOD_RCTRL, 26},
                    ControlCase{SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, 3},
                    // Printable characters come from SDL's text events, not from here.
                    ControlCase{SDLK_a, 0, 0}, ControlCase{SDLK_SPACE, 0, 0}, ControlCase{SDLK_1, KMOD_LCTRL, 0},
                    ControlCase{SDLK_w, KMOD_LSHIFT, 0},
                    // Control with Alt is AltGr on many layouts: it types printable text.
                    ControlCase{SDLK_q, KMOD_LCTRL | KMOD_RALT, 0}, ControlCase{SDLK_F1, 0, 0}));

struct TextCase {
    const char* name;
    std::string utf8;
    std::vector<uint8_t> expected;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TypedText : public testing::TestWithParam<TextCase> {};

TEST_P(TypedText, TextBecomesOneByteACharacter) {
    EXPECT_EQ(TypedCharacters(GetParam().utf8.c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedText,
    testing::Values(TextCase{"Empty", "", {}}, TextCase{"Ascii", "aB 1", {'a', 'B', ' ', '1'}},
                    TextCase{"Latin1", "\xC3\xA9\xC3\x9F", {0xE9, 0xDF}},           // é ß
                    TextCase{"BeyondLatin1", "\xE2\x82\xAC", {'?'}},                 // €
                    TextCase{"FourBytes", "x\xF0\x9F\x98\x80y", {'x', '?', 'y'}},    // an emoji
                    TextCase{"CutShort", "\xC3", {'?'}}, TextCase{"CutByAscii", "\xC3(", {'?', '('}},
                    TextCase{"StrayContinuation", "\x80" "a", {'?', 'a'}},
                    TextCase{"OverlongNul", "\xC0\x80", {'?', '?'}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// --- the translator: key messages, characters and the layer's own keys ------------------

KeyEvent Press(SDL_Scancode code, SDL_Keycode key, uint16_t modifiers = 0, bool repeat = false) {
    return KeyEvent{code, key, modifiers, true, repeat};
}
KeyEvent Release(SDL_Scancode code, SDL_Keycode key, uint16_t modifiers = 0) {
    return KeyEvent{code, key, modifiers, false, false};
}

// The messages of a result as "KEYDOWN 87", "CHAR 27", ... for readable comparisons.
std::vector<std::string> Described(const KeyResult& result) {
    std::vector<std::string> out;
    for (int i = 0; i < result.count; ++i) {
        const Message& m = result.messages[i];
        const char* name = m.type == platform::MSG_KEYDOWN ? "KEYDOWN"
                           : m.type == platform::MSG_KEYUP ? "KEYUP"
                           : m.type == platform::MSG_CHAR  ? "CHAR"
                                                           : "OTHER";
        out.push_back(std::string(name) + " " + std::to_string(m.wparam));
    }
    return out;
}

using Messages = std::vector<std::string>;

TEST(KeyTranslator, LetterGivesItsKeyAndLeavesTheCharacterToTextEvents) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_W, SDLK_w))), Messages{"KEYDOWN 87"});
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_W, SDLK_w, 0, true))), Messages{"KEYDOWN 87"});
    EXPECT_EQ(Described(keys.Translate(Release(SDL_SCANCODE_W, SDLK_w))), Messages{"KEYUP 87"});
}

// On a French layout the key at W's place carries Z: still code 87 for the game.
TEST(KeyTranslator, KeyCodeFollowsThePositionNotTheLayout) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_W, SDLK_z))), Messages{"KEYDOWN 87"});
}

TEST(KeyTranslator, EscapeAndItsRepeatsTypeEscape) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE))), (Messages{"KEYDOWN 27", "CHAR 27"}));
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, true))),
              (Messages{"KEYDOWN 27", "CHAR 27"}));
    EXPECT_EQ(Described(keys.Translate(Release(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE))), Messages{"KEYUP 27"});
}

TEST(KeyTranslator, ControlWithALetterTypesItsControlCharacter) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL))), Messages{"KEYDOWN 17"});
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL))), (Messages{"KEYDOWN 65", "CHAR 1"}));
}

TEST(KeyTranslator, AltEnterSwitchesOnceAndNeverReachesTheGame) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT))), Messages{"KEYDOWN 18"});
    KeyResult press = keys.Translate(Press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(press.toggleFullscreen);
    EXPECT_EQ(press.count, 0);
    KeyResult held = keys.Translate(Press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true));
    EXPECT_FALSE(held.toggleFullscreen) << "holding the keys switches only once";
    EXPECT_EQ(held.count, 0);
    // Alt let go first: Enter's release still belongs to the layer.
    EXPECT_EQ(Described(keys.Translate(Release(SDL_SCANCODE_LALT, SDLK_LALT))), Messages{"KEYUP 18"});
    EXPECT_EQ(keys.Translate(Release(SDL_SCANCODE_RETURN, SDLK_RETURN)).count, 0);
    // Afterwards Enter is the game's again.
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_RETURN, SDLK_RETURN))), (Messages{"KEYDOWN 13", "CHAR 13"}));
    EXPECT_EQ(Described(keys.Translate(Release(SDL_SCANCODE_RETURN, SDLK_RETURN))), Messages{"KEYUP 13"});
}

TEST(KeyTranslator, F11SwitchesAndItsReleaseIsHidden) {
    KeyTranslator keys;
    KeyResult press = keys.Translate(Press(SDL_SCANCODE_F11, SDLK_F11));
    EXPECT_TRUE(press.toggleFullscreen);
    EXPECT_EQ(press.count, 0);
    EXPECT_EQ(keys.Translate(Release(SDL_SCANCODE_F11, SDLK_F11)).count, 0);
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_F12, SDLK_F12))), Messages{"KEYDOWN 123"});
}

// Enter already held for the game when Alt comes: its repeats and release stay the game's,
// so the game never sees a key stuck down.
TEST(KeyTranslator, EnterHeldBeforeAltStaysTheGames) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_RETURN, SDLK_RETURN))), (Messages{"KEYDOWN 13", "CHAR 13"}));
    keys.Translate(Press(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));
    KeyResult repeat = keys.Translate(Press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true));
    EXPECT_FALSE(repeat.toggleFullscreen);
    EXPECT_EQ(Described(repeat), (Messages{"KEYDOWN 13", "CHAR 13"}));
    EXPECT_EQ(Described(keys.Translate(Release(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT))), Messages{"KEYUP 13"});
}

TEST(KeyTranslator, KeypadFollowsNumLock) {
    KeyTranslator keys;
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM))), Messages{"KEYDOWN 104"});
    EXPECT_EQ(Described(keys.Translate(Press(SDL_SCANCODE_KP_8, SDLK_KP_8))), Messages{"KEYDOWN 38"});
}

TEST(KeyTranslator, UnknownKeysAndBadPositionsGiveNothing) {
    KeyTranslator keys;
    EXPECT_EQ(keys.Translate(Press(SDL_SCANCODE_MUTE, SDLK_MUTE)).count, 0);
    EXPECT_EQ(keys.Translate(Press(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), SDLK_a)).count, 0);
}

// --- the picture in the window -----------------------------------------------------------

struct FitCase {
    int windowWidth, windowHeight;
    PictureRect expected;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.windowWidth << "x" << c.windowHeight; }

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, PictureIsCentredAtTheLargestSizeThatKeepsItsAspect) {
    const FitCase& c = GetParam();
    PictureRect got = FitPicture(c.windowWidth, c.windowHeight, 1024, 768);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fit,
    testing::Values(FitCase{1024, 768, {0, 0, 1024, 768}},      // exactly the game
                    FitCase{1025, 769, {0, 0, 1025, 768}},      // 1025 × 3/4 = 768.75, rounded down
                    FitCase{1027, 771, {0, 0, 1027, 770}},      // the width limits: a bar of 1 below
                    FitCase{1920, 1080, {240, 0, 1440, 1080}},  // 1.40625 times: the height fills
                    FitCase{2048, 1536, {0, 0, 2048, 1536}},    // exactly twice
                    FitCase{2560, 1600, {213, 0, 2133, 1600}},  // 1600 × 4/3 = 2133.3
                    FitCase{3840, 2160, {480, 0, 2880, 2160}},  // 2.8125 times
                    FitCase{800, 600, {0, 0, 800, 600}},        // smaller, same aspect
                    FitCase{1000, 500, {167, 0, 666, 500}},     // smaller, wide: height limits
                    FitCase{500, 1000, {0, 312, 500, 375}},     // smaller, tall: width limits
                    FitCase{1023, 768, {0, 0, 1023, 767}},      // one pixel short
                    FitCase{1, 1, {0, 0, 1, 1}}, FitCase{0, 0, {0, 0, 0, 0}}, FitCase{-5, 300, {0, 0, 0, 0}}));

// Sharp pixel picking only where every game pixel becomes an equal square block.
TEST(Fit, OnlyWholeScalesStaySharp) {
    const struct {
        int windowWidth, windowHeight;
        bool whole;
    } cases[] = {{1024, 768, true}, {2048, 1536, true}, {3072 + 100, 2304, true}, {1920, 1080, false},
                 {800, 600, false}, {1025, 769, false}, {2560, 1600, false}, {1024, 900, true}};
    for (const auto& c : cases) {
        const PictureRect picture = FitPicture(c.windowWidth, c.windowHeight, 1024, 768);
        EXPECT_EQ(WholeScale(picture, 1024, 768), c.whole) << c.windowWidth << "x" << c.windowHeight;
    }
}

struct PointCase {
    int windowWidth, windowHeight;
    int windowX, windowY;
    int gameX, gameY;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << c.windowWidth << "x" << c.windowHeight << " at (" << c.windowX << ", " << c.windowY << ")";
}

class MouseMapping : public testing::TestWithParam<PointCase> {};

TEST_P(MouseMapping, WindowPointLandsOnItsGamePixel) {
    const PointCase& c = GetParam();
    PictureRect picture = FitPicture(c.windowWidth, c.windowHeight, 1024, 768);
    int x = -1, y = -1;
    WindowToGame(picture, 1024, 768, c.windowX, c.windowY, &x, &y);
    EXPECT_EQ(x, c.gameX);
    EXPECT_EQ(y, c.gameY);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MouseMapping,
    testing::Values(PointCase{1024, 768, 0, 0, 0, 0}, PointCase{1024, 768, 1023, 767, 1023, 767},
                    PointCase{1024, 768, 500, 300, 500, 300},
                    // Bars of 240 pixels left and right; 1.40625 window pixels per game pixel.
                    PointCase{1920, 1080, 240, 0, 0, 0}, PointCase{1920, 1080, 1679, 1079, 1023, 767},
                    PointCase{1920, 1080, 960, 540, 512, 384}, PointCase{1920, 1080, 241, 1, 0, 0},
                    PointCase{1920, 1080, 242, 2, 1, 1},
                    // On the bars and outside the window: the nearest edge pixel.
                    PointCase{1920, 1080, 239, 0, 0, 0}, PointCase{1920, 1080, 1680, 1079, 1023, 767},
                    PointCase{1920, 1080, 0, 1079, 0, 767}, PointCase{1920, 1080, -300, -20, 0, 0},
                    PointCase{1920, 1080, INT_MAX, INT_MIN, 1023, 0},
                    // Twice the size: two window pixels per game pixel.
                    PointCase{2048, 1536, 1, 1, 0, 0}, PointCase{2048, 1536, 2, 3, 1, 1},
                    PointCase{2048, 1536, 2047, 1535, 1023, 767},
                    // Shrunk to 800 × 600: 1.28 game pixels per window pixel.
                    PointCase{800, 600, 400, 300, 512, 384}, PointCase{800, 600, 799, 599, 1022, 766},
                    PointCase{800, 600, 1, 1, 1, 1}));

// At a whole scale every game pixel is an s × s block of window pixels.
TEST(MouseMapping, WholeScalesGiveEqualBlocks) {
    for (int scale = 1; scale <= 3; ++scale) {
        PictureRect picture = FitPicture(1024 * scale + 200, 768 * scale, 1024, 768);
        ASSERT_EQ(picture.width, 1024 * scale);
        std::vector<int> hits(1024, 0);
        for (int wx = picture.x; wx < picture.x + picture.width; ++wx) {
            int x = 0, y = 0;
            WindowToGame(picture, 1024, 768, wx, picture.y, &x, &y);
            ++hits[x];
        }
        for (int gx = 0; gx < 1024; ++gx) ASSERT_EQ(hits[gx], scale) << "scale " << scale << " pixel " << gx;
    }
}

// The crosshair under the pointer: at any scale, the game pixel a window point maps to is
// the one drawn over that point (game pixel g spans [x + g·w/1024, x + (g+1)·w/1024) of the
// window), so the game draws its crosshair exactly where the pointer is.
TEST(MouseMapping, ThePointMapsToTheGamePixelDrawnUnderIt) {
    const std::pair<int, int> windows[] = {{1920, 1080}, {1280, 1024}, {800, 600}, {1366, 768}};
    for (const auto& [windowWidth, windowHeight] : windows) {
        const PictureRect picture = FitPicture(windowWidth, windowHeight, 1024, 768);
        for (int wx = picture.x; wx < picture.x + picture.width; ++wx) {
            int x = 0, y = 0;
            WindowToGame(picture, 1024, 768, wx, picture.y, &x, &y);
            const double spanStart = picture.x + x * static_cast<double>(picture.width) / 1024;
            const double spanEnd = picture.x + (x + 1) * static_cast<double>(picture.width) / 1024;
            ASSERT_GE(wx, spanStart - 1e-9) << windowWidth << "x" << windowHeight << " at " << wx;
            ASSERT_LT(wx, spanEnd) << windowWidth << "x" << windowHeight << " at " << wx;
        }
    }
}

// Shrunk, the mapping still runs from the first game pixel to the last without stepping back.
TEST(MouseMapping, ShrunkPictureMapsMonotonicallyOverTheWholeGame) {
    PictureRect picture = FitPicture(700, 500, 1024, 768);
    int previous = -1;
    for (int wx = picture.x; wx < picture.x + picture.width; ++wx) {
        int x = 0, y = 0;
        WindowToGame(picture, 1024, 768, wx, picture.y, &x, &y);
        ASSERT_GE(x, previous);
        previous = x;
    }
    int first = 0, last = 0, y = 0;
    WindowToGame(picture, 1024, 768, picture.x, picture.y, &first, &y);
    WindowToGame(picture, 1024, 768, picture.x + picture.width - 1, picture.y, &last, &y);
    EXPECT_EQ(first, 0);
    EXPECT_GE(last, 1022);
}

// --- the window's title ------------------------------------------------------------------

// Where the locale is not UTF-8 the X11 title is ASCII: dashes become hyphens, every other
// character beyond ASCII one question mark, never a garbled byte sequence.
TEST(WindowTitle, AsciiFormKeepsDashesAsHyphens) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zorva", "Zorva"},
        {"Zorva \u2014 Training", "Zorva - Training"},
        {"Zorva \u2013 Beast", "Zorva - Beast"},
        {"Caf\u00e9 \U0001F600!", "Caf? ?!"},
        {"", ""},
        {"cut \xE2\x80", "cut ?"},
    };
    for (const auto& [utf8, ascii] : cases) EXPECT_EQ(platform::sdl::AsciiTitle(utf8), ascii) << utf8;
}

}  // namespace
