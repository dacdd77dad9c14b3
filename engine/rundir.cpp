// The data folder search (working directory, own directory, the installed share folder) and
// the choice of the log's folder.
#include "engine/rundir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/user_folders.h"

namespace {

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

// Whether a file can be written at path: opened for appending, so nothing there is lost.
bool CanWrite(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

bool HoldsAssets(const std::string& dir) {
    return IsDirectory(dir + "/Images") || IsDirectory(dir + "/Sounds") || IsDirectory(dir + "/Maps");
}

std::string ChooseDataDirectory(const std::string& working, const std::string& own) {
    if (HoldsAssets(working) || own.empty()) return "";
    if (HoldsAssets(own)) return own;
    const std::string installed = own + "/../share/zorva";
    if (HoldsAssets(installed)) return installed;
    return "";
}

RunDirectory::RunDirectory() {
    // A folder named by the player (a second copy of the data, a mod) wins over the search.
    if (const char* named = std::getenv("ZORVA_DATA_DIR"); IsSet(named) && chdir(named) == 0) {
        chosen = named;
        return;
    }
    const std::string found = ChooseDataDirectory(".", ExecutableDirectory());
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
