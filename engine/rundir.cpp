#include "engine/rundir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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

}  // namespace

bool HoldsAssets(const std::string& dir) {
    return IsDirectory(dir + "/Images") || IsDirectory(dir + "/Sounds") || IsDirectory(dir + "/Maps");
}

RunDirectory::RunDirectory() {
    if (HoldsAssets(".")) return;
    std::string own = ExecutableDirectory();
    if (!own.empty() && HoldsAssets(own) && chdir(own.c_str()) == 0) chosen = own;
}
