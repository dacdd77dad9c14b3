// Checking a level folder as a whole: the three files' paths from the folder's name, every
// problem of the three files (the first of each line) with the further checks the game would
// only meet later: tile pictures that are missing or do not load, agent kinds it skips, a
// vision grid of another size. `zorva-asset mapcheck` prints the list; the game lists a
// player's mission that has problems greyed with the first of them and never enters it.
#pragma once

#include <string>
#include <vector>

#include "game/world/map_loader.h"

class File;

// The three map files of a level folder NAME: NAME/tiles-NAME.txt, NAME/agents-NAME.txt and
// NAME/vision-NAME.txt, joined with the separator the folder was written with.
struct LevelFiles {
    std::string name;  // the folder's last part
    std::string tiles, agents, vision;
};
LevelFiles LevelFilesOf(std::string folder);

// Decodes a picture from an open file; false with ": reason" (or nothing) when it does not
// load. The game passes none (a picture is then only looked for); the checker passes the
// game's decoder run quietly.
using PictureDecoder = bool (*)(File& file, const char* name, std::string* reason);

// Every problem and warning of the folder, file by file (tiles, agents, vision) in line
// order. Pictures are looked for as the game opens them (the asset folder first).
std::vector<MapProblem> CheckLevelFiles(const LevelFiles& files, PictureDecoder decode);

// The first problem that is not a warning, or null.
const MapProblem* FirstProblem(const std::vector<MapProblem>& problems);
