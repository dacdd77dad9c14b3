// The folder of a mission played from its own folder: while it is set, every file opened
// for reading by a relative name (pictures, sounds) is looked for in that folder first and
// then, when it is not there, where the game's own data is. The game sets it while such a
// mission is loaded and played, and the map tools while they read a folder.
#pragma once

#include <string>

// The folder searched first; empty when none is (the game's own levels and the menu).
const std::string& AssetFolder();

// Where a relative path written with backslashes opens for reading: the asset folder's
// regular file of that name when there is one, else the path itself; in host form.
// Absolute paths and an empty asset folder give HostPath(path).
std::string SearchedHostPath(const char* path);

// Sets the asset folder until it is set again; empty for none.
void SetAssetFolder(const std::string& folder);

// Sets the asset folder for its lifetime and puts back the one before.
class AssetFolderScope {
public:
    explicit AssetFolderScope(const std::string& folder);
    ~AssetFolderScope();
    AssetFolderScope(const AssetFolderScope&) = delete;
    AssetFolderScope& operator=(const AssetFolderScope&) = delete;

private:
    std::string before;
};
