// Reading the files the end-to-end tests compare against: whole files, text files as lines,
// and the level map files in the run folder.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// The whole file as bytes; empty for a file that cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The file's lines without their line ends (LF or CR LF); none for a file that cannot be read.
inline std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A level's map file in the run folder, e.g. MapFile("Beast", "tiles") → Maps/Beast/tiles-Beast.txt.
inline std::string MapFile(const std::string& level, const char* kind) {
    return std::string(ZORVA_RUN_DIR) + "/Maps/" + level + "/" + kind + "-" + level + ".txt";
}

}  // namespace e2e
