// mapcheck: reads a level's three map files with the game's own parse cores and lists every
// problem as FILE:LINE: problem (the first of each line), then checks what the game would
// only notice later: the tile pictures, skipped agent kinds, vision grids of another size.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/file.h"
#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/tiff.h"
#include "game/agents/agent_kinds.h"
#include "game/world/map_loader.h"
#include "game/world/world.h"
#include "tools/asset/commands.h"

namespace {

// printf into a std::string; the compiler checks each literal format against its numbers.
__attribute__((format(printf, 1, 2))) std::string Say(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The three file paths of a level folder, joined with the separator the folder was given with.
struct LevelFiles {
    std::string tiles, agents, vision;
};

LevelFiles FilesOf(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const size_t cut = folder.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? folder : folder.substr(cut + 1);
    const char separator =
        folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos ? '\\' : '/';
    const std::string prefix = folder + separator;
    return {prefix + "tiles-" + name + ".txt", prefix + "agents-" + name + ".txt",
            prefix + "vision-" + name + ".txt"};
}

// Runs the game's TIFF decoder on an open file. Its own output (a box, or a line on standard
// output for a layout the game ends on) is kept out of the listing; the box's reason, when
// there is one, comes back as ": reason".
bool Decodes(File& file, const char* name, std::string* reason) {
    const size_t boxesBefore = platform::HeadlessBackend().MessageBoxes().size();
    std::fflush(stdout);
    const int savedOut = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    Image image;
    const int result = DecodeTiff(file, name, &image);
    std::fflush(stdout);
    if (savedOut >= 0) dup2(savedOut, STDOUT_FILENO);
    if (savedOut >= 0) close(savedOut);
    if (devNull >= 0) close(devNull);
    const std::vector<platform::RecordedBox>& boxes = platform::HeadlessBackend().MessageBoxes();
    if (boxes.size() > boxesBefore) {
        // "TIF Load Error: NAME: reason.\n"
        std::string text = boxes.back().text;
        const std::string lead = std::string(name) + ": ";
        const size_t at = text.find(lead);
        if (at != std::string::npos) text = text.substr(at + lead.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '.')) text.pop_back();
        *reason = ": " + text;
    }
    return result == TIFF_LOADED;
}

// Each distinct picture once, at the first frame that names it: missing, or not loadable.
// A name the reader refused is never opened (it may lead outside the game's folders, to a
// FIFO that would block forever), nor is anything but a plain file.
void CheckPictures(const TilesMap& tiles, const std::string& path, std::vector<MapProblem>* problems) {
    std::set<std::string> seen;
    for (const TileType& type : tiles.types) {
        for (const TileFrame& frame : type.frames) {
            if (frame.pictureRefused || !seen.insert(frame.picture).second) continue;
            const char* name = frame.picture.c_str();
            if (!MapLoader::IsPlainFileOrMissing(name)) {
                problems->push_back(
                    MapProblem{path, frame.pictureLine,
                               "picture \"" + frame.picture + "\" is a folder or a device, not a file"});
                continue;
            }
            File file;
            if (File::Exists(name) == FILE_NOTFOUND || file.Open(name, FILE_READ | FILE_RANDOM) != FILE_OK) {
                problems->push_back(
                    MapProblem{path, frame.pictureLine, "picture \"" + frame.picture + "\" is missing"});
                continue;
            }
            std::string reason;
            if (!Decodes(file, name, &reason))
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

int MapCheck(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: zorva-asset mapcheck LEVELDIR\n");
        return 2;
    }
    // The readers' own boxes (a picture that does not load) are not printed: the problem
    // lines say it.
    platform::HeadlessConfig quiet;
    quiet.printMessageBoxes = false;
    platform::HeadlessBackend().Reset(quiet);

    const LevelFiles files = FilesOf(argv[0]);
    std::vector<MapProblem> problems;
    std::string text;
    TilesMap tiles;
    AgentsMap agents;
    VisionMap vision;
    // Each file is read to its end where its problems allow, so that one run lists them all;
    // the further checks use a file's values only when all of them were read.
    if (MapLoader::ReadFile(files.tiles.c_str(), &text, &problems))
        MapLoader::ParseTiles(text, files.tiles.c_str(), &tiles, &problems, true);
    if (tiles.complete) CheckPictures(tiles, files.tiles, &problems);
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

    int count = 0;
    for (const MapProblem& problem : problems) {
        std::printf("%s\n", problem.Format().c_str());
        if (!problem.warning) ++count;
    }
    if (count == 0) {
        std::printf("ok\n");
        return 0;
    }
    std::printf("%d %s\n", count, count == 1 ? "problem" : "problems");
    return 1;
}
