// newmap: writes a starter mission for a map maker to edit: a folder NAME with its three map
// files, a floor walled all round, the hero in the top-left corner and one red lizard in the
// bottom-right one, and no vision blocks. Label lines say what the numbers below them are.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/player/missions.h"
#include "game/world/map_check.h"
#include "tools/asset/commands.h"

namespace {

constexpr int MAX_SIDE = 50;  // the format's largest grid side

// A whole number 1 … MAX_SIDE written with digits only, else 0.
int ParseSide(const char* text) {
    if (text[0] == '\0' || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 3)
        return 0;
    const int value = std::atoi(text);
    return value >= 1 && value <= MAX_SIDE ? value : 0;
}

std::string TilesText(int rows, int columns) {
    std::string text =
        std::to_string(rows) + " " + std::to_string(columns) + " 2   rows columns tile-types\n";
    text += "type 0, floor: walkable, 1 frame, not an object\n1 1 0\n";
    text += "0 0 64 64 0 0   x y width height duration mode\nImages\\Tiles\\grass.tif\n";
    text += "type 1, wall: not walkable, 1 frame, not an object\n0 1 0\n";
    text += "0 0 64 64 0 0   x y width height duration mode\nImages\\Tiles\\wall.tif\n";
    text += "grid: one tile type a cell, row by row\n";
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const bool wall = row == 0 || column == 0 || row == rows - 1 || column == columns - 1;
            text += column == 0 ? "" : " ";
            text += wall ? "1" : "0";
        }
        text += "\n";
    }
    return text;
}

std::string AgentsText(int rows, int columns) {
    char lizard[128];
    std::snprintf(lizard, sizeof lizard, "1 1 %d.5 %d.5 0 7 280 1.6 96 5\n", columns - 2, rows - 2);
    std::string text = "2   agents; the first is the one the player starts with\n";
    text += "the hero: kind team x y state direction sight view awareness damage\n";
    text += "0 0 1.5 1.5 0 7 300 1.4 96 40\n";
    text += "a red lizard on the other team\n";
    text += lizard;
    text += "0   extra records\n";
    return text;
}

std::string VisionText(int rows, int columns) {
    std::string text =
        std::to_string(rows) + " " + std::to_string(columns) + " 0   rows columns block-types\n";
    text += "grid: 0 for no block, else a block type\n";
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) text += column == 0 ? "0" : " 0";
        text += "\n";
    }
    return text;
}

// Creates path with the text; never over an existing file, and never leaving a part of one.
bool WriteNew(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "wx");
    if (out == nullptr) {
        std::fprintf(stderr, "newmap: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "newmap: %s: cannot write the file: %s\n", path.c_str(), std::strerror(errno));
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

int NewMap(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorva-asset newmap NAME ROWS COLUMNS\n");
        return 2;
    }
    const int rows = ParseSide(argv[1]), columns = ParseSide(argv[2]);
    // The walls take the outer ring: the hero and the lizard need two cells inside it.
    if (rows == 0 || columns == 0 || (rows - 2) * (columns - 2) < 2) {
        std::fprintf(stderr,
                     "newmap: ROWS and COLUMNS are whole numbers up to %d, with room for two cells inside "
                     "the walls (e.g. 3 4)\n",
                     MAX_SIDE);
        return 2;
    }
    const LevelFiles files = LevelFilesOf(argv[0]);
    // A name the level select could not list or show is refused before anything is made.
    const std::string nameProblem = MissionNameProblem(files.name);
    if (!nameProblem.empty()) {
        std::fprintf(stderr, "newmap: %s: not a name for a mission folder: %s\n", argv[0], nameProblem.c_str());
        return 2;
    }
    std::string folder = files.tiles.substr(0, files.tiles.size() - files.name.size() - 10);
    // A folder that already holds one of the three files is a mission: nothing is written over.
    for (const std::string* path : {&files.tiles, &files.agents, &files.vision})
        if (Exists(*path)) {
            std::fprintf(stderr, "newmap: %s already exists; nothing was written\n", path->c_str());
            return 1;
        }
    const bool madeFolder = mkdir(folder.c_str(), 0777) == 0;
    if (!madeFolder && errno != EEXIST) {
        std::fprintf(stderr, "newmap: %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    // On a failure nothing of this run stays behind: the files it wrote, and the folder it made.
    std::vector<const std::string*> written;
    for (const auto& [path, text] : {std::pair{&files.tiles, TilesText(rows, columns)},
                                     std::pair{&files.agents, AgentsText(rows, columns)},
                                     std::pair{&files.vision, VisionText(rows, columns)}}) {
        if (WriteNew(*path, text)) {
            written.push_back(path);
            continue;
        }
        for (const std::string* done : written) std::remove(done->c_str());
        if (madeFolder) rmdir(folder.c_str());
        return 1;
    }
    std::printf("%s\n%s\n%s\n", files.tiles.c_str(), files.agents.c_str(), files.vision.c_str());
    return 0;
}
