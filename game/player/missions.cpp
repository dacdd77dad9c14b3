/*
 * Finds mission folders, checks their names and files, and builds the lists a level select shows.
 * MissionCatalog keeps one MissionSummary per folder (the first problem, or a small coloured plan
 * of the map) and works it out again only when the folder's Stamp changes. The game's list in
 * Missions() holds MissionListing entries. ListMissions rebuilds that list from the catalog's
 * folders. SummarizeListed then copies a summary into an entry on demand. DecodeListed runs the
 * full check, pictures decoded, once per unchanged summary that showed no problem.
 */
#include "game/player/missions.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/asset_search.h"
#include "engine/file.h"
#include "engine/pixelformat.h"
#include "engine/tiff.h"
#include "engine/user_folders.h"
#include "game/map/grid.h"
#include "game/world/map_loader.h"
#include "game/world/map_picture.h"

namespace {

// The error_code overload does not throw; any error, a missing path included, answers false.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Only checks that the three map files exist as regular files; their contents are not read here.
bool HoldsMission(const std::string& folder) {
    const LevelFiles files = LevelFilesOf(folder);
    return IsRegularFile(files.tiles) && IsRegularFile(files.agents) && IsRegularFile(files.vision);
}

// Orders names ignoring case, with ties broken so that sorting is repeatable: "map" goes before
// "map2" as the shorter, and "Map" before "map" because, once they fold equal with equal sizes,
// the plain byte comparison decides ('M' < 'm').
bool NameBefore(const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) { return std::tolower(c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The same folder however it was written, for telling duplicates apart.
std::string Canonical(const std::string& folder) {
    std::error_code error;
    // weakly_canonical resolves what exists of the path and keeps the rest as written; on error
    // the folder string itself is used, so two spellings of it then count as different.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : canonical.string();
}

// The picture as a plain 16-bit image in the display's format; none for an empty picture.
void ToImage(const MapPicture& picture, Image* image) {
    Image none;
    // The image first takes the buffers of a new Image, so on the early returns below it holds
    // nothing of an earlier picture.
    image->TakeBuffers(none);
    if (picture.width <= 0 || picture.height <= 0) return;
    image->CreateBlank(picture.width, picture.height, DRAW_PLAIN);
    // A failed CreateBlank leaves no pixels; the image then stays empty.
    if (image->pixels == nullptr) return;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* rgb = picture.At(x, y);
            // Each 8-bit channel keeps only its top bits to fit the display format; with a 5-bit
            // red channel, 200 >> 3 gives 25.
            image->SetPixel(x, y, rgb[0] >> (8 - pixelFormat.redWidth),
                            rgb[1] >> (8 - pixelFormat.greenWidth), rgb[2] >> (8 - pixelFormat.blueWidth));
        }
}

// The length of the UTF-8 sequence that starts at text[at], or 0 when none does there
// (a stray continuation byte, a cut sequence, an overlong form or a surrogate).
size_t Utf8Length(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms and leads above 0xF4 only code
    // points past the Unicode range, so all of them get length 0.
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // The size test catches a sequence cut by the end of the text before any continuation byte is
    // read, so text[at + 1] below is always in range.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    // Second-byte limits: after 0xE0 below 0xA0 and after 0xF0 below 0x90 are overlong forms,
    // after 0xED from 0xA0 are surrogates, and after 0xF4 from 0x90 lie past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

}  // namespace

// Empty when the name is acceptable; otherwise a phrase for the first rule broken, checked in this
// order. The length limit counts bytes, not characters.
std::string MissionNameProblem(const std::string& name) {
    if (name.empty()) return "an empty name";
    if (name == "." || name == "..") return "\"" + name + "\" is not a folder of its own";
    if (name.size() > LONGEST_MISSION_NAME)
        return "a name of " + std::to_string(name.size()) + " bytes: at most " +
               std::to_string(LONGEST_MISSION_NAME) + " leave room for the map files' names";
    if (name.front() == ' ' || name.back() == ' ') return "a name that begins or ends with a blank";
    for (size_t at = 0; at < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[at]);
        // Control bytes are all below 0x80, so they are caught here before the UTF-8 check; bytes
        // from 0x80 up go to Utf8Length.
        if (c < 0x20 || c == 0x7F) return "a name with a control character in it";
        if (c == '/' || c == '\\') return "a name with a slash in it";
        const size_t length = Utf8Length(name, at);
        if (length == 0) return "a name that is not UTF-8 text";
        at += length;
    }
    return "";
}

std::string PlayersMissionsFolder() {
    const std::string data = DataFolder();
    // With no data folder the result is empty, which FindMissionFolders and
    // MissionCatalog::Refresh both treat as no folder to list.
    return data.empty() ? std::string() : data + "/missions";
}

std::vector<std::string> FindMissionFolders(const std::string& parent) {
    std::vector<std::string> names;
    std::error_code error;
    if (parent.empty() || !std::filesystem::is_directory(parent, error)) return names;
    // Iteration stops at the first error and keeps what was found so far.
    for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end;
         it.increment(error)) {
        const std::string folder = it->path().string();
        if (it->is_directory(error) && HoldsMission(folder)) names.push_back(it->path().filename().string());
    }
    // Only the names are sorted, so the order does not depend on the parent's spelling.
    std::sort(names.begin(), names.end(), NameBefore);
    std::vector<std::string> folders;
    for (const std::string& name : names) folders.push_back(parent + "/" + name);
    return folders;
}

// --- the list as the level select shows it ------------------------------------------------------

namespace {

// What stands at path, for a problem: empty for a regular file.
std::string NotAFile(const struct stat& info) {
    // The text that fills the blank in "... stands there": empty for a regular file, which is what
    // callers test for.
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "something";
}

// Why the folder or one of its three files keeps the mission from being read; empty when none.
std::string FolderProblem(const std::string& folder, const LevelFiles& files) {
    struct stat folderInfo;
    // stat follows symbolic links, so a link to a folder counts as a folder. errno is read
    // straight after the failed call, before anything can change it.
    if (stat(folder.c_str(), &folderInfo) != 0)
        return folder + (errno == ENOENT ? std::string(": the folder is missing")
                                         : ": the folder cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (!S_ISDIR(folderInfo.st_mode))
        return folder + ": not a folder but " + (S_ISREG(folderInfo.st_mode) ? "a file" : NotAFile(folderInfo));
    // A folder that stat can see may still refuse listing; opening it checks that before the files
    // are looked at.
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return folder + ": the folder cannot be read (" + std::strerror(errno) + ")";
    closedir(listing);
    // Files are checked in the order tiles, agents, vision, and only the first problem is
    // reported, always as "PATH: what", the form RecheckMission splits.
    for (const std::string* path : {&files.tiles, &files.agents, &files.vision}) {
        struct stat info;
        if (stat(path->c_str(), &info) != 0)
            return *path + (errno == ENOENT ? std::string(": the file is missing")
                                            : ": the file cannot be read (" + std::string(std::strerror(errno)) + ")");
        const std::string kind = NotAFile(info);
        if (!kind.empty()) return *path + ": " + kind + " stands there, not a map file";
        if (access(path->c_str(), R_OK) != 0)
            return *path + ": the file cannot be read (" + std::string(std::strerror(errno)) + ")";
    }
    return "";
}

// The sizes, times and kinds of the folder and its three files: when none changed, neither did
// the summary.
std::string Stamp(const std::string& folder) {
    const LevelFiles files = LevelFilesOf(folder);
    std::string stamp;
    for (const std::string* path : {&folder, &files.tiles, &files.agents, &files.vision}) {
        struct stat info;
        if (stat(path->c_str(), &info) != 0) {
            // A failed stat still adds its errno, so a file going missing, or coming back, changes
            // the stamp; no part adds nothing, so a stamp is never empty.
            stamp += "e" + std::to_string(errno) + ";";
            continue;
        }
        stamp += std::to_string(info.st_mode) + ":" + std::to_string(info.st_ino) + ":" +
                 std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                 std::to_string(info.st_mtim.tv_nsec) + ";";
    }
    return stamp;
}

// The map as coloured cells: floor, walls, tile objects, then the sight blocks darkened and the
// agents (the player's team blue, the others red) as dots of a cell.
MapPicture PlanOf(const TilesMap& tiles, const AgentsMap& agents, const VisionMap& vision) {
    static const uint8_t FLOOR[3] = {92, 120, 72}, WALL[3] = {60, 60, 66}, OBJECT[3] = {130, 100, 64},
                         OWN[3] = {90, 160, 255}, OTHER[3] = {230, 70, 60};
    MapPicture plan;
    if (tiles.rows <= 0 || tiles.columns <= 0) return plan;
    const int longest = std::max(tiles.rows, tiles.columns);
    // The longer side gets MISSION_PICTURE_SIDE pixels and the other side its share: 40 columns by
    // 20 rows gives width MISSION_PICTURE_SIDE and height half of it, rounded down but at least 1.
    plan.width = std::max(1, MISSION_PICTURE_SIDE * tiles.columns / longest);
    plan.height = std::max(1, MISSION_PICTURE_SIDE * tiles.rows / longest);
    plan.rgb.assign(static_cast<size_t>(plan.width) * plan.height * 3, 0);
    std::vector<uint8_t> blocked(static_cast<size_t>(tiles.rows) * tiles.columns, 0);
    for (const Box& block : vision.blocks) {
        const int left = static_cast<int>(block.TopLeft().x) / CELL_SIZE, top = static_cast<int>(block.TopLeft().y) / CELL_SIZE;
        const float right = block.BottomRight().x, bottom = block.BottomRight().y;
        // A cell is marked when it starts before the block's right or bottom edge; a block from x
        // 70 to 128 with 64-pixel cells starts in column 1 and stops before column 2, whose left
        // edge 128 is not below 128.
        for (int row = std::max(0, top); row < tiles.rows && row * CELL_SIZE < bottom; ++row)
            for (int column = std::max(0, left); column < tiles.columns && column * CELL_SIZE < right; ++column)
                blocked[static_cast<size_t>(row) * tiles.columns + column] = 1;
    }
    for (int y = 0; y < plan.height; ++y)
        for (int x = 0; x < plan.width; ++x) {
            // Each pixel shows the cell it falls in when scaled down, so some cells may not be
            // drawn at all.
            const int row = y * tiles.rows / plan.height, column = x * tiles.columns / plan.width;
            const size_t cell = static_cast<size_t>(row) * tiles.columns + column;
            const uint8_t value = tiles.grid[cell];
            // A tile value with no entry in the type table is drawn as a wall.
            const TileType* type = value < tiles.types.size() ? &tiles.types[value] : nullptr;
            const uint8_t* colour = type == nullptr || !type->walkable ? WALL : type->isObject != 0 ? OBJECT : FLOOR;
            uint8_t shaded[3];
            for (int c = 0; c < 3; ++c) shaded[c] = blocked[cell] ? colour[c] / 2 : colour[c];
            plan.Set(x, y, shaded);
        }
    // The first entry's team counts as the player's own, as for the squad team; with no entries,
    // -1 matches no team.
    const int32_t ownTeam = agents.entries.empty() ? -1 : agents.entries.front().team;
    for (const AgentEntry& entry : agents.entries) {
        // The agent's fraction of the map width in cells, times the plan width; the dot is the 2 ×
        // 2 pixels up and left of that point, cut at the plan's edges.
        const int x = static_cast<int>(entry.x / CELL_SIZE / tiles.columns * plan.width);
        const int y = static_cast<int>(entry.y / CELL_SIZE / tiles.rows * plan.height);
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx)
                if (x + dx >= 0 && x + dx < plan.width && y + dy >= 0 && y + dy < plan.height)
                    plan.Set(x + dx, y + dy, entry.team == ownTeam ? OWN : OTHER);
    }
    return plan;
}

// The three files read again for the plan (the check has just read them: they are small).
MapPicture DrawPlan(const LevelFiles& files, int32_t* rows, int32_t* columns) {
    std::string text;
    std::vector<MapProblem> problems;
    TilesMap tiles;
    AgentsMap agents;
    VisionMap vision;
    // Without readable tiles there is no plan, and rows and columns are left as they were. Agents
    // and vision that fail to read or parse are left empty and their problems ignored.
    if (!MapLoader::ReadFile(files.tiles.c_str(), &text, &problems) ||
        !MapLoader::ParseTiles(text, files.tiles.c_str(), &tiles, &problems))
        return {};
    *rows = tiles.rows;
    *columns = tiles.columns;
    if (MapLoader::ReadFile(files.agents.c_str(), &text, &problems))
        MapLoader::ParseAgents(text, files.agents.c_str(), FloorPlan{}, &agents, &problems);
    if (MapLoader::ReadFile(files.vision.c_str(), &text, &problems))
        MapLoader::ParseVision(text, files.vision.c_str(), &vision, &problems);
    return PlanOf(tiles, agents, vision);
}

}  // namespace

// Checks run cheapest first: the name, then the folder and its files, then the full check with no
// picture decoder, and only a mission passing all of them gets a plan.
MissionSummary SummarizeMission(const std::string& folder) {
    MissionSummary summary;
    const LevelFiles files = LevelFilesOf(folder);
    const std::string nameProblem = MissionNameProblem(files.name);
    if (!nameProblem.empty()) {
        summary.problem = folder + ": " + nameProblem;
        return summary;
    }
    summary.problem = FolderProblem(folder, files);
    if (!summary.problem.empty()) return summary;
    {
        // The pictures are only looked for (no decoder): a full picture is never decoded to list.
        const AssetFolderScope assets(folder);
        const std::vector<MapProblem> problems = CheckLevelFiles(files, nullptr);
        if (const MapProblem* first = FirstProblem(problems)) {
            summary.problem = first->Format();
            return summary;
        }
    }
    summary.plan = DrawPlan(files, &summary.rows, &summary.columns);
    return summary;
}

// Every folder not starting with '.' is listed, whether or not it holds a mission; its summary
// tells what is wrong.
void MissionCatalog::Refresh(const std::string& parent, const std::string& commandLineFolder) {
    folders.clear();
    std::vector<std::string> names;
    if (DIR* listing = parent.empty() ? nullptr : opendir(parent.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden folders
            bool folder = entry->d_type == DT_DIR;
            // When the directory entry does not give the kind, or gives a link, stat finds out
            // what it leads to.
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat info;
                folder = stat((parent + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            }
            if (folder) names.push_back(name);
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    // The command-line folder comes first, and any listed folder resolving to the same place is
    // dropped so it does not show twice.
    if (!commandLineFolder.empty()) folders.push_back(commandLineFolder);
    const std::string first = commandLineFolder.empty() ? std::string() : Canonical(commandLineFolder);
    for (const std::string& name : names) {
        const std::string folder = parent + "/" + name;
        if (first.empty() || Canonical(folder) != first) folders.push_back(folder);
    }
    // Summaries of folders no longer listed go: memory stays bounded by what the folder holds.
    for (auto entry = kept.begin(); entry != kept.end();)
        entry = std::find(folders.begin(), folders.end(), entry->first) == folders.end() ? kept.erase(entry)
                                                                                         : std::next(entry);
}

const MissionSummary& MissionCatalog::SummaryOf(const std::string& folder) {
    const std::string stamp = Stamp(folder);
    // operator[] creates an empty entry for a new folder; since Stamp never returns empty, an
    // empty stamp means the summary was never worked out.
    Kept& entry = kept[folder];
    if (entry.stamp != stamp || entry.stamp.empty()) {
        entry.summary = SummarizeMission(folder);
        entry.stamp = stamp;
        // Counts how many times a summary was worked out.
        ++workedOut;
    }
    return entry.summary;
}

std::string MissionStamp(const std::string& folder) { return Stamp(folder); }

MissionCatalog& PlayersCatalog() {
    // Built on first use and kept for the rest of the program, so its summaries outlive each
    // refresh.
    static MissionCatalog catalog;
    return catalog;
}

std::string MissionFolderProblem(const std::string& folder) { return FolderProblem(folder, LevelFilesOf(folder)); }

bool DecodesQuietly(File& file, const char* name, std::string* reason) {
    Image image;
    std::string problem;
    // The picture is decoded in full into a throwaway image; reason is set only when the decoder
    // named a problem.
    if (DecodeTiffQuietly(file, name, &image, &problem)) return true;
    if (!problem.empty()) *reason = ": " + problem;
    return false;
}

// --- the game's list ----------------------------------------------------------------------------

std::vector<std::unique_ptr<MissionListing>>& Missions() {
    static std::vector<std::unique_ptr<MissionListing>> missions;
    return missions;
}

void ListMissions(const std::string& commandLineFolder) {
    MissionCatalog& catalog = PlayersCatalog();
    catalog.Refresh(PlayersMissionsFolder(), commandLineFolder);
    std::vector<std::unique_ptr<MissionListing>>& missions = Missions();
    std::map<std::string, std::unique_ptr<MissionListing>> before;
    for (std::unique_ptr<MissionListing>& mission : missions)
        if (mission->lazy) before[mission->folder] = std::move(mission);
    missions.clear();
    for (size_t index = 0; index < catalog.Count(); ++index) {
        const std::string& folder = catalog.Folder(index);
        auto kept = before.find(folder);
        if (kept != before.end()) {
            missions.push_back(std::move(kept->second));
            continue;
        }
        auto mission = std::make_unique<MissionListing>();
        mission->folder = folder;
        mission->files = LevelFilesOf(folder);
        // A new entry has an empty stamp, so its first SummarizeListed always works the summary
        // out.
        mission->lazy = true;
        missions.push_back(std::move(mission));
    }
}

void SummarizeListed(MissionListing& mission) {
    if (!mission.lazy) return;
    const std::string stamp = MissionStamp(mission.folder);
    // An unchanged stamp means the entry is current. Otherwise the catalog takes its own stamp and
    // may reuse its summary.
    if (stamp == mission.stamp) return;
    const MissionSummary& summary = PlayersCatalog().SummaryOf(mission.folder);
    mission.problem = summary.problem;
    mission.rows = summary.rows;
    mission.columns = summary.columns;
    ToImage(summary.plan, &mission.picture);
    mission.stamp = stamp;
    // A changed folder must be decoded again before DecodeListed trusts it.
    mission.decoded = false;
}

void DecodeListed(MissionListing& mission) {
    if (!mission.lazy) return;
    SummarizeListed(mission);
    // A mission whose summary already shows a problem is not decoded; one decoded once is not
    // decoded again until its stamp changes.
    if (mission.decoded || !mission.problem.empty()) return;
    RecheckMission(mission, nullptr);
    // Set even when the recheck found a problem, which then stands in mission.problem.
    mission.decoded = true;
}

bool RecheckMission(MissionListing& mission, MapProblem* first) {
    MapProblem found;
    const std::string folderProblem = MissionFolderProblem(mission.folder);
    if (!folderProblem.empty()) {
        // "PATH: what": the folder, or the file of it where the problem lies.
        const size_t colon = folderProblem.find(": ", mission.folder.size());
        found = MapProblem{folderProblem.substr(0, colon), 0, folderProblem.substr(colon + 2)};
    } else {
        const AssetFolderScope assets(mission.folder);
        const std::vector<MapProblem> problems = CheckLevelFiles(mission.files, DecodesQuietly);
        const MapProblem* problem = FirstProblem(problems);
        if (problem == nullptr) {
            mission.problem.clear();
            return true;
        }
        found = *problem;
    }
    mission.problem = found.Format();
    // first is filled only when a problem was found.
    if (first != nullptr) *first = found;
    return false;
}
