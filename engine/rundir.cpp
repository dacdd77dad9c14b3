// The data folder search (working directory, own directory, the installed share folder) and
// the choice of the log's folder.
#include "engine/rundir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/ending.h"
#include "engine/file.h"
#include "engine/platform/platform.h"
#include "engine/user_folders.h"

namespace {

// Where an installed game keeps its data, relative to its programs' folder: the build sets it
// from the install layout (../share/games/zorva beside games/).
constexpr const char* INSTALLED_DATA_FROM_OWN = ZORVA_INSTALLED_DATA;

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ExecutableDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    std::string full(path, static_cast<size_t>(length));
    size_t slash = full.rfind('/');
    return slash == std::string::npos ? "" : full.substr(0, slash);
}

// Whether a file can be written at path: opened for appending, so nothing there is lost,
// and only a regular file (a FIFO there would block the game at the log's first line).
bool CanWrite(const std::string& path) {
    const char* kind = nullptr;
    const int descriptor = OpenRegularFile(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, &kind);
    if (descriptor < 0) return false;
    close(descriptor);
    return true;
}

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

bool HoldsAssets(const std::string& dir) {
    return IsDirectory(dir + "/Images") || IsDirectory(dir + "/Sounds") || IsDirectory(dir + "/Maps");
}

std::string ChooseDataDirectory(const std::string& working, const std::string& own,
                                const char* installedFromOwn) {
    if (HoldsAssets(working) || own.empty()) return "";
    if (HoldsAssets(own)) return own;
    const std::string installed = own + "/" + installedFromOwn;
    if (HoldsAssets(installed)) return installed;
    return "";
}

std::string DataFolderProblem(const char* named) {
    if (!IsSet(named)) return "";
    const std::string folder = named;
    const std::string start = "ZORVA_DATA_DIR names " + folder + ", ";
    const std::string advice =
        "\n\nSet ZORVA_DATA_DIR to the folder that holds Zorva's Images/, Sounds/ and Maps/, or unset it.";
    struct stat info;
    if (stat(named, &info) != 0) return start + "which does not exist." + advice;
    if (!S_ISDIR(info.st_mode)) return start + "which is a file, not a folder." + advice;
    if (!IsDirectory(folder + "/Images")) return start + "which has no Images/ folder." + advice;
    return "";
}

RunDirectory::RunDirectory() {
    // A folder named by the player (a second copy of the data, a mod) wins over the search;
    // one that cannot be it ends the program with one clear box, before any file is missed.
    if (const char* named = std::getenv("ZORVA_DATA_DIR"); IsSet(named)) {
        std::string problem = DataFolderProblem(named);
        if (problem.empty() && chdir(named) != 0)
            problem = "ZORVA_DATA_DIR names " + std::string(named) + ", which cannot be entered.";
        if (!problem.empty()) {
            platform::Current().ShowMessageBox(problem.c_str(), "Zorva Error");
            EndProgram(1);
        }
        chosen = named;
        return;
    }
    const std::string found = ChooseDataDirectory(".", ExecutableDirectory(), INSTALLED_DATA_FROM_OWN);
    if (!found.empty() && chdir(found.c_str()) == 0) chosen = found;
}

std::string ChooseLogPath(const std::string& dataDir, const char* xdgStateHome, const char* home) {
    const std::string local = dataDir + "/debug.txt";
    if (CanWrite(local)) return local;
    const std::string state = UserFolder(xdgStateHome, home, ".local/state");
    if (state.empty()) return local;
    const std::string folder = state + "/zorva";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!IsDirectory(folder)) return local;
    return folder + "/debug.txt";
}

std::string DebugLogPath() { return ChooseLogPath(".", std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }
