// Reading the game's command line and the text that explains it.
#include "tools/zorva/command_line.h"

#include <cstring>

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

std::string UsageText() {
    return "usage: zorva [--fullscreen | --windowed] [--level DIR] [--help] [--version]\n"
           "A top-down action game: lead a squad, aim with the mouse, clear the arena.\n"
           "\n"
           "  --fullscreen   play on the whole screen this time\n"
           "  --windowed     play in a window this time\n"
           "  --level DIR    play the mission in folder DIR at once (F5 reloads it)\n"
           "  --help         show this text and end\n"
           "  --version      show the version and end\n"
           "\n"
           "Keys in play: F11 or Alt+Enter whole screen, F12 screenshot, M mute,\n"
           "- and = quieter and louder, Escape back.\n"
           "Settings: $XDG_CONFIG_HOME/zorva/settings.ini (else ~/.config/zorva/settings.ini).\n"
           "Screenshots: Zorva/ in the pictures folder ($XDG_PICTURES_DIR, else ~/Pictures).\n"
           "ZORVA_DATA_DIR names the folder holding Images/, Sounds/ and Maps/.\n";
}
