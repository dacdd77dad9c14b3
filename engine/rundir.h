// Makes the program find its files from any working directory: the working directory when it
// holds Images/, Sounds/ or Maps/, else the executable's own directory, else the data folder of
// an installed game, ../share/games/zorva beside the executable's games/ folder (the build
// sets that way from its install layout); the program changes to the one
// found before anything loads. ZORVA_DATA_DIR, when set, names the folder and ends the search;
// a folder it names that cannot be the data folder ends the program with one box.
// Also where the log goes when that folder cannot take it.
#pragma once

#include <string>

class RunDirectory {
public:
    RunDirectory();
    const std::string& Chosen() const { return chosen; }  // empty when unchanged

private:
    std::string chosen;
};

// What is wrong with the data folder ZORVA_DATA_DIR names (missing, a file, no Images/ in
// it), as the text of the box that ends the program; empty when it will do or is unset.
std::string DataFolderProblem(const char* named);
// True when dir holds Images/, Sounds/ or Maps/.
bool HoldsAssets(const std::string& dir);
// The folder to change to, given the working directory and the executable's own: empty when
// the working directory holds the files (or nothing does), else own, else
// own/installedFromOwn (the installed game's data, as a path relative to own).
std::string ChooseDataDirectory(const std::string& working, const std::string& own,
                                const char* installedFromOwn);
// The log file's path: "debug.txt" in dataDir when a file can be written there; else
// xdgStateHome/zorva/debug.txt when xdgStateHome is an absolute path, else
// home/.local/state/zorva/debug.txt (a null or empty value counts as unset); the folders are
// created. dataDir/debug.txt again when neither is set or the folder cannot be made.
std::string ChooseLogPath(const std::string& dataDir, const char* xdgStateHome, const char* home);
// ChooseLogPath for the working directory and this process's environment.
std::string DebugLogPath();
