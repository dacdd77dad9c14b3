// One uncapped run of zorva-headless on a script, as the end-to-end tests make them: the
// script, the state dumps and the pictures asked for are files named `prefix` + "script",
// "state-N.json" and "frame-N.ppm", all removed by Clean.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/build_paths.h"
#include "tests/e2e/files.h"
#include "tests/e2e/json.h"
#include "tests/e2e/process.h"

namespace e2e {

inline std::string StatePath(const std::string& prefix, int frame) {
    return prefix + "state-" + std::to_string(frame) + ".json";
}
inline std::string FramePath(const std::string& prefix, int frame) {
    return prefix + "frame-" + std::to_string(frame) + ".ppm";
}

struct HeadlessRun {
    ProcessRun process;
    std::vector<std::string> files;  // removed by Clean

    void Clean() {
        for (const std::string& file : files) std::remove(file.c_str());
        files.clear();
    }
};

// Runs the game in `folder` for `frames` frames on the script, dumping the state after each
// frame of `states` and the picture of each frame of `dumps`.
inline HeadlessRun RunHeadless(const std::string& prefix, const std::string& folder, const std::string& script,
                               int frames, const std::vector<int>& states, const std::vector<int>& dumps) {
    HeadlessRun run;
    const std::string scriptPath = prefix + "script";
    std::ofstream(scriptPath) << script;
    run.files.push_back(scriptPath);
    std::string command = "cd '" + folder + "' && " + ZORVA_HEADLESS + " --uncapped --frames " +
                          std::to_string(frames) + " --script " + scriptPath;
    for (int frame : states) {
        run.files.push_back(StatePath(prefix, frame));
        command += " --state " + std::to_string(frame) + ":" + run.files.back();
    }
    for (int frame : dumps) {
        run.files.push_back(FramePath(prefix, frame));
        command += " --dump " + std::to_string(frame) + ":" + run.files.back();
    }
    run.process = RunCommand(command);
    return run;
}

}  // namespace e2e
