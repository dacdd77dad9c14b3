// The player's own folders, as the desktop names them: configuration, data, state and so
// on, each from its environment variable when that holds an absolute path, else a folder
// below the home folder. Every file the game keeps for the player is placed through here.
#pragma once

#include <string>

// `value` when it is an absolute path (a relative one would depend on where the game
// starts), else home/homeRelative; empty when neither can be told. A null or empty value
// counts as unset. E.g. UserFolder(getenv("XDG_DATA_HOME"), getenv("HOME"), ".local/share").
std::string UserFolder(const char* value, const char* home, const char* homeRelative);

// The game's own folders for this process's environment, with zorva/ inside them; empty
// when HOME and the variable are both unset.
std::string ConfigFolder();  // $XDG_CONFIG_HOME/zorva, else ~/.config/zorva
std::string DataFolder();    // $XDG_DATA_HOME/zorva, else ~/.local/share/zorva
std::string StateFolder();   // $XDG_STATE_HOME/zorva, else ~/.local/state/zorva
