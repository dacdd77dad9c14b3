// libFuzzer target for mission folder names and the missions listing: any bytes as a folder
// name. A name the level select takes is UTF-8 text without control bytes, slashes or blanks
// at either end, short enough for its map files' names; a mission folder of that name (made
// in a scratch folder) is listed by its name and its summary worked out without a crash; and
// its record key reads back from a progress file as written.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/player/missions.h"
#include "game/player/progress.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

const std::string& Scratch() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/zorva-names-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "");
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const bool shown = MissionNameProblem(name).empty();
    if (shown) {
        Check(!name.empty() && name.size() <= LONGEST_MISSION_NAME && name.front() != ' ' && name.back() != ' ');
        for (unsigned char c : name) Check(c >= 0x20 && c != 0x7F && c != '/' && c != '\\');
    }
    if (name.empty() || name.find('\0') != std::string::npos || name.find('/') != std::string::npos || name == "." ||
        name == ".." || name.size() > 255 || Scratch().empty())
        return 0;
    ProgressTable table = {{FolderMissionKey(name), {true, 10, 0, 1}}}, read;
    std::string problem;
    Check(ParseProgress(FormatProgress(table), &read, &problem) && read == table);
    // The listing: the folder with one map file, so its summary names what is missing.
    const std::string folder = Scratch() + "/" + name;
    if (mkdir(folder.c_str(), 0700) != 0) return 0;
    MissionCatalog catalog;
    catalog.Refresh(Scratch());
    const bool hidden = name[0] == '.';
    Check(catalog.Count() == (hidden ? 0u : 1u));
    if (!hidden) Check(!catalog.Summary(0).problem.empty());
    std::filesystem::remove_all(folder);
    return 0;
}
