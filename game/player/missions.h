// Missions played from a folder of their own: the one named on the command line and the
// players' missions, every folder under DataFolder()/missions/ that holds its three map files.
// The list is made of names only each time the level select is shown; a row's check and
// small picture are worked out when the row is shown (the map files read, the pictures only
// looked for), its pictures decoded when it is selected or entered. A mission with a problem
// is shown greyed with the first one and never entered. The game plays one of them at a time
// as game_state GAME_FOLDER_MISSION
// (folder_level.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "game/world/map_check.h"
#include "game/world/map_picture.h"

// Side of a mission's picture on the level select, pixels.
constexpr int MISSION_PICTURE_SIDE = 44;

struct MissionListing {
    std::string folder;             // as the game opens it (absolute when it was given relative)
    LevelFiles files;               // its three map files; files.name is the mission's name
    std::string problem;            // "FILE:LINE: problem", the first the checker found; empty when none
    Image picture;                  // its map shrunk to MISSION_PICTURE_SIDE; no pixels when it has a problem
    int32_t rows = 0, columns = 0;  // the grid's size, once its picture was drawn
    bool lazy = false;              // listed by name only: problem and picture are worked out when shown
    std::string stamp;              // the sizes and times the problem and picture are for
    bool decoded = false;           // its pictures were decoded for the problem (selected or entered)
};

// The longest mission name: its longest map file name, "agents-NAME.txt", must fit in the
// 255 bytes a file name may have.
constexpr size_t LONGEST_MISSION_NAME = 255 - 11;
// Why a folder of this name cannot be a mission the level select lists and shows, or empty
// when it can: it must be UTF-8 text without control characters or slashes, neither "." nor
// "..", neither begin nor end with a blank, and be at most LONGEST_MISSION_NAME bytes.
std::string MissionNameProblem(const std::string& name);

// DataFolder()/missions, or empty when the data folder cannot be told.
std::string PlayersMissionsFolder();
// The folders under parent that hold tiles-NAME.txt, agents-NAME.txt and vision-NAME.txt
// (NAME the folder's name), sorted by name with case folded (then byte by byte); none when
// parent is not a folder.
std::vector<std::string> FindMissionFolders(const std::string& parent);

// The missions in the order the level select lists them: the command line's first, then the
// players'. Filled by ListMissions; lives for the run.
std::vector<std::unique_ptr<MissionListing>>& Missions();
// Makes the list afresh, names only: the command-line mission (when not empty) and every
// folder under the players' missions folder, one entry each, marked lazy. A folder listed
// before keeps its entry (its worked-out problem and picture). Opens no map file.
void ListMissions(const std::string& commandLineFolder);
// Works out a lazy entry's problem, grid size and small picture (from the map files, the
// pictures only looked for) unless they are kept for its files' present sizes and times.
// Entries that are not lazy are left as they are.
void SummarizeListed(MissionListing& mission);
// Decodes a listed mission's pictures (once while its files stay as they are) and greys it
// with the first picture that does not load: no box, no line. For the selected row. Entries
// that are not lazy are left as they are.
void DecodeListed(MissionListing& mission);
// Checks a mission as it is entered: its folder, its files and its pictures decoded. Updates
// its problem; true when it passes, otherwise *first holds the problem. Shows nothing.
bool RecheckMission(MissionListing& mission, MapProblem* first);
// Why the folder, or one of its three files, keeps the mission from being read: the folder
// missing, not a folder or not readable, a file missing, unreadable or not a plain file.
// Empty when none.
std::string MissionFolderProblem(const std::string& folder);
// The game's picture decoder run quietly, for CheckLevelFiles.
bool DecodesQuietly(File& file, const char* name, std::string* reason);

// --- the list as the level select shows it: quick whatever the folder holds -----------------

// What the level select shows of one mission: whether it can be entered (problem empty) and a
// small plan of its map. Worked out from the map files alone: the pictures their tiles name
// are looked for but never decoded (a mission is checked with its pictures when it is
// selected or entered).
struct MissionSummary {
    std::string problem;            // the first thing that keeps it from being entered; empty when none
    MapPicture plan;                // its grid as coloured cells (floor, walls, objects, sight
                                    // blocks, agents) within MISSION_PICTURE_SIDE; empty with a problem
    int32_t rows = 0, columns = 0;  // the grid's size, when the tiles file was read
};

// The players' missions, listed afresh (names only) each time the level select is shown, so
// that a mission copied in while the game runs appears at once; each row's summary is worked
// out when it is first asked for (the rows on the screen) and kept, keyed by the sizes and
// times of the folder and its three files, until one of them changes.
class MissionCatalog {
public:
    // Lists the folders under parent (one read of the folder: no file in them is opened),
    // sorted as FindMissionFolders sorts; the command line's folder first when given.
    void Refresh(const std::string& parent, const std::string& commandLineFolder = "");
    size_t Count() const { return folders.size(); }
    const std::string& Folder(size_t index) const { return folders[index]; }
    // The row's summary, worked out now when it is not kept or its files changed.
    const MissionSummary& Summary(size_t index) { return SummaryOf(folders[index]); }
    const MissionSummary& SummaryOf(const std::string& folder);
    // How many summaries were worked out (not taken from the cache) so far.
    int WorkedOut() const { return workedOut; }

private:
    struct Kept {
        std::string stamp;  // the sizes and times the summary was worked out for
        MissionSummary summary;
    };
    std::vector<std::string> folders;
    std::map<std::string, Kept> kept;  // by folder
    int workedOut = 0;
};

// The summary of the mission in folder, worked out now (MissionCatalog keeps them).
MissionSummary SummarizeMission(const std::string& folder);
// The sizes, times and kinds of the folder and its three files: when none changed, neither
// did the mission's summary.
std::string MissionStamp(const std::string& folder);
// The catalog the game lists the players' missions with.
MissionCatalog& PlayersCatalog();
