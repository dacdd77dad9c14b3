/*
 * Holds one process-wide asset folder in a function-local static, which the setter and
 * AssetFolderScope change; the scope saves the previous value and restores it. SearchedHostPath
 * joins a relative host path onto that folder and returns the result only when a regular file
 * exists there.
 */
#include "engine/asset_search.h"

#include <sys/stat.h>

#include "engine/file.h"

namespace {

// Made on first use, so that reading it during static construction is safe.
std::string& Folder() {
    static std::string folder;
    return folder;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

const std::string& AssetFolder() { return Folder(); }

void SetAssetFolder(const std::string& folder) { Folder() = folder; }

std::string SearchedHostPath(const char* path) {
    std::string host = HostPath(path);
    const std::string& folder = Folder();
    if (folder.empty() || host.empty() || host[0] == '/') return host;
    std::string inFolder = folder;
    // The folder is non-empty here, so back() is valid; the slash joins either form cleanly, e.g.
    // "mission" and "pic.bmp" give "mission/pic.bmp".
    if (inFolder.back() != '/') inFolder += '/';
    inFolder += host;
    return IsRegularFile(inFolder) ? inFolder : host;
}

AssetFolderScope::AssetFolderScope(const std::string& folder) : before(Folder()) { Folder() = folder; }

AssetFolderScope::~AssetFolderScope() { Folder() = before; }
