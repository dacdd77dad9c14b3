// Key names as settings.ini writes them: SDL's names for the keys, read back to the same
// codes, whatever the case; names of nothing are refused.
#include "engine/keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/platform/sdl/keymap.h"

namespace {

using namespace keys;

// Every code the keyboard map gives has a name that SDL gives one of the keys behind it, and
// that name reads back to the code; every SDL key name we read means the code of its key.
TEST(KeyNames, AreSdlsNamesAndReadBackToTheirCodes) {
    std::map<uint32_t, std::set<std::string>> sdlNames;  // by code: SDL's names of its keys
    for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        for (bool numLock : {false, true}) {
            const uint32_t vk = platform::sdl::VirtualKeyOf(scancode, numLock);
            const std::string name = SDL_GetScancodeName(scancode);
            if (vk == KEY_NONE || name.empty()) continue;
            sdlNames[vk].insert(name);
            // The keypad's keys name their own numbers, and other names are read for what
            // the key types without Num Lock: both must mean a code of that key.
            const uint32_t read = KeyFromName(name);
            if (read == KEY_NONE) continue;
            EXPECT_TRUE(read == platform::sdl::VirtualKeyOf(scancode, true) ||
                        read == platform::sdl::VirtualKeyOf(scancode, false))
                << name;
        }
    }
    ASSERT_GT(sdlNames.size(), 90u);
    for (const auto& [vk, names] : sdlNames) {
        const std::string name = KeyName(vk);
        EXPECT_FALSE(name.empty()) << vk;
        EXPECT_EQ(KeyFromName(name), vk) << name;
        // SDL names the keypad's keys by their numbers; a code only they give (Clear, the
        // keypad's 5 without Num Lock) has its own name.
        bool onlyKeypad = true;
        for (const std::string& sdlName : names) onlyKeypad = onlyKeypad && sdlName.rfind("Keypad ", 0) == 0;
        EXPECT_TRUE(names.count(name) == 1 || onlyKeypad) << name;
    }
}

struct NameCase {
    const char* name;
    uint32_t code;  // KEY_NONE: no key
};

class KeyNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTable, ReadsAsTheKey) {
    EXPECT_EQ(KeyFromName(GetParam().name), GetParam().code) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, KeyNameTable,
                         testing::Values(NameCase{"W", KEY_W}, NameCase{"w", KEY_W}, NameCase{"  I ", 'I'},
                                         NameCase{"7", '7'}, NameCase{"Left Shift", KEY_SHIFT},
                                         NameCase{"right shift", KEY_SHIFT}, NameCase{"F12", KEY_F12},
                                         NameCase{"f1", KEY_F1}, NameCase{"F24", KEY_F1 + 23},
                                         NameCase{"Space", KEY_SPACE}, NameCase{"Escape", KEY_ESCAPE},
                                         NameCase{"Return", KEY_ENTER}, NameCase{"Up", KEY_UP},
                                         NameCase{"-", KEY_MINUS}, NameCase{"=", KEY_EQUALS},
                                         NameCase{"Keypad 4", KEY_NUMPAD0 + 4}, NameCase{"Pause", KEY_PAUSE},
                                         // names of nothing
                                         NameCase{"", KEY_NONE}, NameCase{"   ", KEY_NONE},
                                         NameCase{"Foo", KEY_NONE}, NameCase{"F0", KEY_NONE},
                                         NameCase{"F25", KEY_NONE}, NameCase{"F01", KEY_NONE},
                                         NameCase{"WW", KEY_NONE}, NameCase{"Keypad 10", KEY_NONE},
                                         NameCase{"Left", KEY_LEFT}, NameCase{"Left  Shift", KEY_NONE}));

TEST(KeyNames, CodesWithoutAKeyHaveNoName) {
    for (uint32_t code : {0u, 1u, 7u, 255u, 300u}) EXPECT_EQ(KeyName(code), "") << code;
}

}  // namespace
