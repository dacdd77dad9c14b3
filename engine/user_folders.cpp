// The player's folders from the environment.
#include "engine/user_folders.h"

#include <cstdlib>

namespace {

// The game's folder inside one of the player's base folders, or empty.
std::string ZorvaFolderIn(const char* variable, const char* homeRelative) {
    const std::string base = UserFolder(std::getenv(variable), std::getenv("HOME"), homeRelative);
    return base.empty() ? "" : base + "/zorva";
}

}  // namespace

std::string UserFolder(const char* value, const char* home, const char* homeRelative) {
    if (value != nullptr && value[0] == '/') return value;
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/" + homeRelative;
    return "";
}

std::string ConfigFolder() { return ZorvaFolderIn("XDG_CONFIG_HOME", ".config"); }
std::string DataFolder() { return ZorvaFolderIn("XDG_DATA_HOME", ".local/share"); }
std::string StateFolder() { return ZorvaFolderIn("XDG_STATE_HOME", ".local/state"); }
