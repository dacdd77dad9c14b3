#include "game/world/map_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "engine/asset_search.h"
#include "engine/file.h"
#include "game/agents/agent_kinds.h"
#include "game/world/map_reader.h"

namespace {

using map_reading::Say;

// Where the picture opens: the asset folder's entry of that name when anything stands there
// (a FIFO or a device in a mission's folder is that mission's picture, not a missing one),
// else where the game's own data is.
std::string PicturePath(const char* name) {
    const std::string searched = SearchedHostPath(name);
    if (AssetFolder().empty() || searched.empty() || searched[0] == '/' || name[0] == '/') return searched;
    const std::string inFolder = AssetFolder() + "/" + searched;
    struct stat info;
    return stat(inFolder.c_str(), &info) == 0 ? inFolder : searched;
}

// What stands at path when it is not a plain file ("a FIFO", "a folder", ...); empty for a
// plain file or nothing at all.
std::string NotAPlainFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return "";
    if (S_ISREG(info.st_mode)) return "";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "not a plain file";
}

// Each distinct picture once, at the first frame that names it: missing, or not loadable.
// A name the reader refused is never opened (it may lead outside the game's folders, to a
// FIFO that would block forever), nor is anything but a plain file.
void CheckPictures(const TilesMap& tiles, const std::string& path, PictureDecoder decode,
                   std::vector<MapProblem>* problems) {
    std::set<std::string> seen;
    for (const TileType& type : tiles.types) {
        for (const TileFrame& frame : type.frames) {
            if (frame.pictureRefused || !seen.insert(frame.picture).second) continue;
            const char* name = frame.picture.c_str();
            const std::string kind = NotAPlainFile(PicturePath(name));
            if (!kind.empty()) {
                problems->push_back(MapProblem{path, frame.pictureLine,
                                               "picture \"" + frame.picture + "\" is " + kind + ", not a file"});
                continue;
            }
            File file;
            if (File::Exists(name) == FILE_NOTFOUND || file.Open(name, FILE_READ | FILE_RANDOM) != FILE_OK) {
                problems->push_back(
                    MapProblem{path, frame.pictureLine, "picture \"" + frame.picture + "\" is missing"});
                continue;
            }
            std::string reason;
            if (decode != nullptr && !decode(file, name, &reason))
                problems->push_back(MapProblem{path, frame.pictureLine,
                                               "picture \"" + frame.picture + "\" does not load" + reason});
        }
    }
}

// Entries after the first whose kind builds no agent are skipped by the game: a warning
// (the reader has already refused every value the game could not use).
void WarnOfSkippedKinds(const AgentsMap& agents, const std::string& path, std::vector<MapProblem>* problems) {
    for (size_t index = 1; index < agents.entries.size(); ++index) {
        const AgentEntry& entry = agents.entries[index];
        if (entry.kind >= KIND_HERO && entry.kind <= KIND_STONE) continue;
        problems->push_back(MapProblem{path, entry.line,
                                       Say("agent entry %d has kind %d, which builds no agent: it is skipped",
                                           static_cast<int>(index), entry.kind),
                                       true});
    }
}

}  // namespace

LevelFiles LevelFilesOf(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const size_t cut = folder.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
    const char separator =
        folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
    const std::string prefix = folder + separator;
    return {name, prefix + "tiles-" + name + ".txt", prefix + "agents-" + name + ".txt",
            prefix + "vision-" + name + ".txt"};
}

std::vector<MapProblem> CheckLevelFiles(const LevelFiles& files, PictureDecoder decode) {
    std::vector<MapProblem> problems;
    std::string text;
    TilesMap tiles;
    AgentsMap agents;
    VisionMap vision;
    // Each file is read to its end where its problems allow, so that one run lists them all;
    // the further checks use a file's values only when all of them were read.
    if (MapLoader::ReadFile(files.tiles.c_str(), &text, &problems))
        MapLoader::ParseTiles(text, files.tiles.c_str(), &tiles, &problems, true);
    if (tiles.complete) CheckPictures(tiles, files.tiles, decode, &problems);
    // The agents are checked against the tiles' floor plan only when every tile value was
    // read; a refused tile value leaves its cell unjudged.
    if (MapLoader::ReadFile(files.agents.c_str(), &text, &problems))
        MapLoader::ParseAgents(text, files.agents.c_str(),
                               tiles.complete ? MapLoader::FloorPlanOf(tiles) : FloorPlan{}, &agents,
                               &problems, true);
    WarnOfSkippedKinds(agents, files.agents, &problems);
    if (MapLoader::ReadFile(files.vision.c_str(), &text, &problems))
        MapLoader::ParseVision(text, files.vision.c_str(), &vision, &problems, true);
    if (tiles.complete && vision.complete && (vision.rows != tiles.rows || vision.columns != tiles.columns))
        problems.push_back(MapProblem{files.vision, vision.sizeLine,
                                      Say("the vision grid is %d × %d cells but the tiles grid is %d × %d",
                                          vision.rows, vision.columns, tiles.rows, tiles.columns),
                                      true});
    // File by file, in line order.
    auto rank = [&](const MapProblem& problem) {
        return problem.file == files.tiles ? 0 : problem.file == files.agents ? 1 : 2;
    };
    std::stable_sort(problems.begin(), problems.end(), [&](const MapProblem& a, const MapProblem& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
    });
    return problems;
}

const MapProblem* FirstProblem(const std::vector<MapProblem>& problems) {
    for (const MapProblem& problem : problems)
        if (!problem.warning) return &problem;
    return nullptr;
}
