// The mission played from a folder: a GameLevel of its own, made and loaded from the folder's
// files (its pictures and sounds from the folder first) each time it is entered and freed
// when it is left, so that every entry is fresh. While it is played its folder is the asset
// folder (engine/asset_search.h). F5 reloads it from its files; files that
// are now broken show the one Map Error box and leave the mission being played as it was.
// The game meets it through a few calls made in game.cpp and by the programs' mains.
#pragma once

#include <string>

struct GameLevelEntry;

// The folder named on the command line (--level DIR), before initialize(); a relative one
// is taken from where the program was started.
void SetCommandLineMission(const char* folder);
const std::string& CommandLineMission();

// initialize(), once the menu and the shipped levels are loaded: with a command-line mission,
// enters it at once; one that does not load (its folder missing or not a folder included)
// shows its Map Error box and ends the program with status 1 before any frame.
void PrepareFolderMissions();
// Each frame: the missions are listed afresh (names only) on the frame the level select
// comes up, so that a mission copied in meanwhile is there.
void ListMissionsWhenShown(bool selectShown);

// The entry of the folder mission being played, or null when there is none.
const GameLevelEntry* FolderMissionEntry();
bool IsFolderMission(const GameLevelEntry& entry);
// The mission was left: its level is freed (it is read afresh when entered again). True.
bool FreeFolderMission();

// Enters the mission the menu chose (screen MENU_START_MISSION + i) and returns true when
// such a choice was pending; a mission that no longer passes the check shows its box, and
// the menu goes back to the level select.
bool EnterChosenMission();

// Reloads the folder mission being played from its files when F5 has just been pressed.
bool ReloadFolderMissionOnKey();
