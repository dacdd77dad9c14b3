// The SDL game's command line: --help, --version, --fullscreen, --windowed and --level DIR.
// Anything else is a misuse, answered with the usage on the error stream and status 2.
#pragma once

#include <map>
#include <string>

struct CommandLine {
    enum class Action { PLAY, HELP, VERSION, MISUSE };
    Action action = Action::PLAY;
    int fullscreen = -1;  // for this run: -1 as the settings say, 0 in a window, 1 whole screen
    std::string misused;  // the word that was not understood
    std::string level;    // --level DIR: the mission folder to play at once; empty for none
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
// The usage text, ending with a newline. Its key lines show the keys the controls settings
// (settings.ini's key_ and button_ lines) give, the defaults where they say nothing usable.
std::string UsageText(const std::map<std::string, std::string>& controls = {});
