// Reading the game's command line and the text that explains it.
#include "tools/zorva/command_line.h"

#include <cstring>
#include <vector>

#include "engine/keys.h"
#include "game/input/key_bindings.h"

// Words are read left to right, and a later --fullscreen or --windowed overrides an earlier one.
// --help or --version wins even after a misused word, so "--bogus --help" gives HELP.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // --help and --version answer at once, whatever else the line holds.
        if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
            line.action = CommandLine::Action::HELP;
            return line;
        }
        if (std::strcmp(word, "--version") == 0) {
            line.action = CommandLine::Action::VERSION;
            return line;
        }
        if (std::strcmp(word, "--fullscreen") == 0) {
            line.fullscreen = 1;
        } else if (std::strcmp(word, "--windowed") == 0) {
            line.fullscreen = 0;
        } else if (std::strcmp(word, "--level") == 0 && i + 1 < argc) {
            line.level = argv[++i];
        } else if (line.action != CommandLine::Action::MISUSE) {
            line.action = CommandLine::Action::MISUSE;
            line.misused = word;
        }
    }
    return line;
}

std::string UsageText(const std::map<std::string, std::string>& controls) {
    std::vector<std::string> problems;
    // Any problems BindingsFrom reports are collected and dropped, because the usage text shows
    // only the keys.
    const KeyBindings bound = BindingsFrom(controls, &problems);
    // Captures bound by reference; that is sound because bound lives until the text is returned.
    auto key = [&bound](KeyAction action) { return keys::KeyName(bound.keys[action]); };
    return "usage: zorva [--fullscreen | --windowed] [--level DIR] [--help] [--version]\n"
           "A top-down action game: lead a squad, aim with the mouse, clear the arena.\n"
           "\n"
           "  --fullscreen   play on the whole screen this time\n"
           "  --windowed     play in a window this time\n"
           "  --level DIR    play the mission in folder DIR at once (F5 reloads it)\n"
           "  --help         show this text and end\n"
           "  --version      show the version and end\n"
           "\n"
           "Keys in play (settings.ini's key_ and button_ lines choose them):\n"
           "  " +
           key(ACTION_MOVE_UP) + " " + key(ACTION_MOVE_LEFT) + " " + key(ACTION_MOVE_DOWN) + " " +
           key(ACTION_MOVE_RIGHT) + " move, " + ButtonName(bound.buttons[BUTTON_FIRE]) + " button fire, " +
           ButtonName(bound.buttons[BUTTON_DODGE]) +
           " button dodge,\n"
           "  " +
           key(ACTION_FOLLOW) + " follow, " + key(ACTION_GO_TO) + " go to, " + key(ACTION_HOLD) + " hold, " +
           key(ACTION_NEXT_UNIT) + " next unit, " + key(ACTION_NEXT_TEAM) + " next team, " +
           key(ACTION_SIGHT) + " sight lines, " + key(ACTION_SHADOWS) +
           " shadows,\n"
           "  " +
           key(ACTION_PAUSE) + " or Escape pause, " + key(ACTION_FULLSCREEN) +
           " or Alt+Enter whole screen, " + key(ACTION_SCREENSHOT) + " screenshot, " + key(ACTION_MUTE) +
           " mute,\n"
           "  " +
           key(ACTION_VOLUME_DOWN) + " and " + key(ACTION_VOLUME_UP) +
           " quieter and louder. O on the title: options.\n"
           "Settings: $XDG_CONFIG_HOME/zorva/settings.ini (else ~/.config/zorva/settings.ini).\n"
           "Progress: $XDG_DATA_HOME/zorva/progress.ini (else ~/.local/share/zorva/progress.ini).\n"
           "Screenshots: Zorva/ in the pictures folder ($XDG_PICTURES_DIR, else ~/Pictures).\n"
           "ZORVA_DATA_DIR names the folder holding Images/, Sounds/ and Maps/.\n";
}
