// Missions played from a folder of their own: the one named on the command line and the
// players' missions, every folder under DataFolder()/missions/ that holds its three map files.
// The list is made once at start: each mission with its name, the first problem the map
// checker finds (a mission with one is shown greyed and never entered) and a small picture of
// its map. The game plays one of them at a time as game_state GAME_FOLDER_MISSION
// (folder_level.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "game/world/map_check.h"

// Side of a mission's picture on the level select, pixels.
constexpr int MISSION_PICTURE_SIDE = 44;

struct MissionListing {
    std::string folder;             // as the game opens it (absolute when it was given relative)
    LevelFiles files;               // its three map files; files.name is the mission's name
    std::string problem;            // "FILE:LINE: problem", the first the checker found; empty when none
    Image picture;                  // its map shrunk to MISSION_PICTURE_SIDE; no pixels when it has a problem
    int32_t rows = 0, columns = 0;  // the grid's size, once its picture was drawn
};

// DataFolder()/missions, or empty when the data folder cannot be told.
std::string PlayersMissionsFolder();
// The folders under parent that hold tiles-NAME.txt, agents-NAME.txt and vision-NAME.txt
// (NAME the folder's name), sorted by name with case folded (then byte by byte); none when
// parent is not a folder.
std::vector<std::string> FindMissionFolders(const std::string& parent);

// The missions in the order the level select lists them: the command line's first, then the
// players'. Filled by ListMissions; lives for the run.
std::vector<std::unique_ptr<MissionListing>>& Missions();
// Makes the list: the command-line mission (when not empty) and the players' missions, one
// entry per folder, each checked and, when it passes, pictured. Needs the engine started.
void ListMissions(const std::string& commandLineFolder);
// Draws the mission's picture (its map as mapview draws it, shrunk) and notes its grid size;
// no picture when it does not load. Needs the engine started and its back surface unlocked.
void DrawMissionPicture(MissionListing& mission);
// Checks a listed mission again (its files may have changed) and updates its problem. True
// when it passes; otherwise *first holds the problem.
bool RecheckMission(MissionListing& mission, MapProblem* first);
