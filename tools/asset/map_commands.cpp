// mapcheck: reads each level folder's three map files with the game's own parse cores and
// lists every problem as FILE:LINE: problem (the first of each line), with the checks the
// game would only meet later (the tile pictures, decoded here; skipped agent kinds; vision
// grids of another size). Pictures are looked for in the folder first, as the game does.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/asset_search.h"
#include "engine/file.h"
#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/rundir.h"
#include "engine/tiff.h"
#include "game/world/map_check.h"
#include "tools/asset/commands.h"

namespace {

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

// One folder's listing; the number of problems that are not warnings. `opened` is the folder
// as it is opened (absolute when the game's data folder was entered), `folder` as written.
int CheckFolder(const std::string& folder, const std::string& opened, bool nameFolder) {
    const AssetFolderScope assets(opened);
    std::vector<MapProblem> problems = CheckLevelFiles(LevelFilesOf(opened), Decodes);
    int count = 0;
    for (MapProblem& problem : problems) {
        // Each file named as the map maker wrote its folder.
        if (problem.file.rfind(opened + "/", 0) == 0) {
            std::string written = folder;
            while (written.size() > 1 && written.back() == '/') written.pop_back();
            problem.file = written + problem.file.substr(opened.size());
        }
        std::printf("%s\n", problem.Format().c_str());
        if (!problem.warning) ++count;
    }
    const std::string lead = nameFolder ? folder + ": " : "";
    if (count == 0)
        std::printf("%sok\n", lead.c_str());
    else
        std::printf("%s%d %s\n", lead.c_str(), count, count == 1 ? "problem" : "problems");
    return count;
}

}  // namespace

int MapCheck(int argc, char** argv) {
    if (argc < 1) {
        std::fprintf(stderr, "usage: zorva-asset mapcheck LEVELDIR...\n");
        return 2;
    }
    // The readers' own boxes (a picture that does not load) are not printed: the problem
    // lines say it.
    platform::HeadlessConfig quiet;
    quiet.printMessageBoxes = false;
    platform::HeadlessBackend().Reset(quiet);

    // The game's own pictures are found as the game finds them, from wherever this runs (a
    // mission's own folder, say): the folders are made absolute, then the data folder entered.
    std::vector<std::string> opened;
    for (int i = 0; i < argc; ++i) {
        std::error_code error;
        std::string absolute = std::filesystem::absolute(argv[i], error).lexically_normal().string();
        while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
        opened.push_back(error ? std::string(argv[i]) : absolute);
    }
    const RunDirectory entered;
    // With several folders each summary line names its folder.
    bool failed = false;
    for (int i = 0; i < argc; ++i)
        if (CheckFolder(argv[i], opened[i], argc > 1) > 0) failed = true;
    return failed ? 1 : 0;
}
